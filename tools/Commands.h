// The subcommands of the cdstart tool, one file each. A subcommand gets the arguments that
// follow the tool's name: argv[0] is the subcommand's own name. It returns the exit code.
#pragma once

int RunSettings(int argc, char** argv);
int RunSysinfo(int argc, char** argv);
int RunCheck(int argc, char** argv);
int RunPreview(int argc, char** argv);
int RunInit(int argc, char** argv);
int RunFix(int argc, char** argv);
int RunIso(int argc, char** argv);
int RunReport(int argc, char** argv);
int RunBrand(int argc, char** argv);
int RunSign(int argc, char** argv);
