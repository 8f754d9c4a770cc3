#pragma once

// The program's start-up, kept out of main() so that tests can run it.
namespace Startup {

// The family under which the tab buttons ask for the embedded heavy font.
extern const char tabFontFamily[];

// Application-wide font and the embedded font; call once after the QApplication exists.
void setUpApplication();

// Registers the embedded font and makes tabFontFamily resolve to it. Returns the font
// database's id, negative when the font could not be registered.
int registerEmbeddedFont();

// Builds and shows one main window under freshly loaded translators and runs the event loop
// until it ends; returns the loop's exit code.
int runPass();

// Runs passes for as long as a pass ends with a non-zero code (a language restart ends the
// loop with 1); returns the final code, 0.
int runRestartLoop();

} // namespace Startup
