#pragma once

namespace ui {

// Sets the program's look and feel over the style Qt chose: every scroll bar
// draws its slider a mid gray, darker than its groove (Fusion draws the slider
// nearly white on a gray groove, and the gray then reads as the slider), and
// Tab and Shift+Tab leave every memo and rich-text box (a text viewer keeps
// Tab for its links). Called once the QApplication exists, by the program, the
// tests and the pictures alike.
void aplicaEstilo();

} // namespace ui
