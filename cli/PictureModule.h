// The picture decoder module, loaded by torvelin-cli the first time a picture is opened.
#pragma once

#include "picture/DecodedPicture.h"

#include <optional>
#include <string>

namespace tv::cli {

// Decodes path through the module (found beside the executable, then in the
// installed library folder), loading it on first use. nullopt when no
// usable module is found, with the reason in error.
std::optional<DecodedPicture> DecodeWithPictureModule(const std::string& path, std::string& error);

} // namespace tv::cli
