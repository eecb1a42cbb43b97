// text-dump: prints every text constant's key and English default, one a
// line, in module and declaration order (CR, LF and non-ASCII escaped).

#include <iostream>

#include "texts/texts.h"

int main() {
    texts::Dump(std::cout);
    std::cout.flush();
    return std::cout ? 0 : 1;
}
