#pragma once
// Starts the game as the phone's activity would: the app-init hook (with no JNI environment on
// the desktop), then launch finished on the application object it made.
namespace zvhost {

// False when the game made no application object.
bool launchGame();

}  // namespace zvhost
