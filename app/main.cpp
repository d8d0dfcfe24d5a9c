// zapper: the game's executable. See UsageText() for what it takes.
#include <string>
#include <vector>

#include "app/CommandTable.h"

int main(int argc, char** argv) {
    return zapper::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
