// The artwork files as byte arrays. Their definitions are generated from the files themselves
// at build time (Embed.cmake), so the committed pictures are the only source of the pixels.
#pragma once

#include <cstddef>

namespace assets::embedded {

extern const unsigned char kQuarelJpg[];
extern const std::size_t kQuarelJpgSize;
extern const unsigned char kMeldorJpg[];
extern const std::size_t kMeldorJpgSize;
extern const unsigned char kPovaneJpg[];
extern const std::size_t kPovaneJpgSize;
extern const unsigned char kZempaJpg[];
extern const std::size_t kZempaJpgSize;
extern const unsigned char kSubmenuJpg[];
extern const std::size_t kSubmenuJpgSize;
extern const unsigned char kIconIco[];
extern const std::size_t kIconIcoSize;

}  // namespace assets::embedded
