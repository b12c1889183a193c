#pragma once

#include "records/BookSaveRules.h"

namespace tome::forms {

// Shows what the save rules tell the user as the program's message boxes;
// a window that saves adds its own boxes (the entry and the focus).
class SaveMessageBoxes : public records::SaveView {
public:
    void warn(const QString& text) override;
    bool confirmDuplicate(const QString& question) override;
    void reportStored(const QString& text) override;
};

} // namespace tome::forms
