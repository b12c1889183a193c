// Stands in front of Qt's own header in the code that knows no window. The
// missing file ends the compile here, before pages of errors follow.
#error "Qt Multimedia Widgets in code without windows: they belong to the forms."
#include "multimedia-widgets-belong-to-the-forms"
