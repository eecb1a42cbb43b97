// The text modules' one lookup: every getter ends here.

#include "texts/texts.h"

namespace texts {

std::string Lookup(std::string_view key, std::string_view english, std::string_view language) {
    // No translation store is reachable yet: every key gives its English text.
    static_cast<void>(key);
    static_cast<void>(language);
    return std::string(english);
}

}  // namespace texts
