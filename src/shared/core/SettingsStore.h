#pragma once

#include <functional>
#include <QString>

namespace tome {

// The per-user settings store: one INI file per application name in the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), e.g.
// "Tomevale.ini" with the section "V100".
namespace settingsstore {

struct SettingWrite {
    QString application;
    QString section;
    QString key;
    QString value;
};

QString storeFile(const QString& application);

// Writes one value at once, so that a later failure leaves the earlier
// values written. Throws SettingsError when the value cannot be stored.
void saveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value);
QString getSetting(const QString& application, const QString& section, const QString& key);

// Tests watch the writes in the order they happen.
using Observer = std::function<void(const SettingWrite&)>;
void setObserver(Observer observer);

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace settingsstore
} // namespace tome
