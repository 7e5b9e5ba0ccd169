#pragma once

#include <fontconfig/fontconfig.h>

#include <string_view>

namespace veskaro {

// Every character of UTF-8 `text` that is drawn (none below space), for
// asking fontconfig for a font that covers them; a malformed byte ends the
// walk. The caller destroys the set.
FcCharSet* CharactersOf(std::string_view text);

}  // namespace veskaro
