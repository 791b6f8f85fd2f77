// The probe's hint subcommands: "explain" and "hint --request N".
#pragma once

// True when argv[1] names a hint subcommand; *exitCode is then its result.
bool RunHintCommand(int argc, char** argv, int* exitCode);
