#pragma once

#include <QString>

#include <functional>

namespace SaveFolder {

// Asks for the folder of a report ("Save file", starting at the desktop); empty when the
// user cancels.
QString choose();

// When set, choose() returns its answer instead of opening the folder dialog (tests answer
// it without a native dialog).
extern std::function<QString()> chooser;

} // namespace SaveFolder
