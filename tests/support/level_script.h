#pragma once
// The level scripts of tests/scripts played on the harness the way the host plays them: read
// with the host's own parser, drags and rubs one move a frame, waits as many frames as cover
// them, the expectations checked as test expectations.
#include <functional>
#include <string>

#include "script.h"

namespace zvtest {

// tests/scripts/<name>.script; a test failure (and no commands) when it does not load.
zvhost::Script levelScript(const std::string& name);

// Plays one command; false for one a level script does not use (keys, the bridge, dumps).
bool playCommand(const zvhost::Command& c);

// Plays every command, each under a trace of its line; before (when given) sees each command
// first and may add its own checks. Stops at the first fatal failure.
void playLevelScript(const zvhost::Script& script, const std::function<void(const zvhost::Command&)>& before = {});

}  // namespace zvtest
