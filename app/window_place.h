#pragma once

#include <string>

class QWidget;

namespace netskim {

// Where the main window stood when the program last ended: its size, position and maximised
// state (QWidget::saveGeometry), in a file of its own in the settings directory, so that the
// settings file keeps its sections as they are.
inline constexpr char kWindowPlaceFile[] = "window-place.bin";

// Puts the window where the file says, on a screen that exists; false, changing nothing, when
// there is no such file or it holds no place (the first start keeps the designed size).
bool restoreWindowPlace(QWidget& window, const std::string& settingsDirectory);
// Writes the window's place for the next start; false when it could not be written.
bool saveWindowPlace(const QWidget& window, const std::string& settingsDirectory);

}  // namespace netskim
