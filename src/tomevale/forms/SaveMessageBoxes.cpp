/*
 * Turns each save-rule report into a message box: warnings and duplicate questions get the
 * exclamation icon, and stored reports get the information icon.
 */
#include "forms/SaveMessageBoxes.h"

#include "platform/MessageBox.h"

namespace msg = tome::msg;

namespace tome::forms {

void SaveMessageBoxes::warn(const QString& text) {
    msg::show(text, msg::Icon::Exclamation, msg::Buttons::Ok);
}

// Yes is preselected; any other answer declines.
bool SaveMessageBoxes::confirmDuplicate(const QString& question) {
    return msg::show(question, msg::Icon::Exclamation, msg::Buttons::YesNo, msg::Answer::Yes) ==
           msg::Answer::Yes;
}

void SaveMessageBoxes::reportStored(const QString& text) {
    msg::show(text, msg::Icon::Information, msg::Buttons::Ok);
}

} // namespace tome::forms
