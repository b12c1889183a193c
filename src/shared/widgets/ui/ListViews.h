#pragma once

class QAbstractItemView;

namespace tome::ui {

// A list of rows in columns as every window shows it. Tab and Shift+Tab move
// on to the window's next or previous control, never from cell to cell, so a
// keyboard user can always leave the list. The last column takes the width
// the others leave of the viewport, again whenever a vertical scroll bar
// comes or goes, so no column hides under the scroll bar and no horizontal
// scroll bar shows while the columns fit.
void setUpListView(QAbstractItemView* view);

// With nothing picked, a list still marks one entry as current (the first,
// once the keyboard brings the focus in). The first arrow key or Space picks
// that entry rather than passing over it to the next one.
void pickMarkedEntryWithFirstKey(QAbstractItemView* view);

} // namespace tome::ui
