#pragma once

#include "records/BookSaveRules.h"

// Shows what the save rules tell the user as the program's message boxes;
// a window that saves adds its own boxes (the entry and the focus).
class SaveMessageBoxes : public SaveView {
public:
    void warn(const QString& text) override;
    bool confirmDuplicate(const QString& question) override;
    void reportStored(const QString& text) override;
};
