// The game program: the entry the system calls, handing the arguments over to WinMain.
#include "game/SpyGame/Program/Main.h"
#include "qorv/util/a_cmd_line.h"

#include <string>

int main(int argc, char** argv)
{
    const std::wstring commandLine = Qorv::aCmdLine::JoinArguments(argc - 1, argv + 1);
    const int code = WinMain(nullptr, nullptr, commandLine.c_str(), 1);
    // An exit status keeps 8 bits: a failure code whose low byte is 0 must not read as success.
    if (code == 0)
        return 0;
    return (code & 0xFF) != 0 ? (code & 0xFF) : 1;
}
