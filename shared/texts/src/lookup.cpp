// The text modules' one lookup: every getter ends here.

#include "fw/localize.h"
#include "texts/texts.h"

namespace texts {

std::string Lookup(std::string_view key, std::string_view english, std::string_view language) {
    return fw::LocalizedText(std::string(key), std::string(english), std::string(language));
}

}  // namespace texts
