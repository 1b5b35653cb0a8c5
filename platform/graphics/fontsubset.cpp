// The subsetter's functions are looked up in libharfbuzz-subset (which brings
// libharfbuzz along); only its header is used at build time. Glyph numbers
// are kept in the subset (HarfBuzz's retain-gids), so that a document's text
// can name its glyphs before the subset is made, and hinting is left out: a
// document is scaled by its reader.
#include "platform/graphics/fontsubset.h"

#include <dlfcn.h>
#include <hb-subset.h>

#include <memory>

namespace graphics::fontsubset {
namespace {

// Where Debian and other systems keep the font (fonts-dejavu-core).
constexpr const char* FONT_FILES[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/TTF/DejaVuSansMono.ttf",
};

// Function pointers typed from the header by decltype, which refers to no symbol the linker would
// have to find. A field added here needs its own bind() in load(), or it stays null while load()
// still succeeds.
struct Api {
  decltype(&hb_blob_create_from_file_or_fail) blob_from_file;
  decltype(&hb_blob_destroy) blob_destroy;
  decltype(&hb_blob_get_data) blob_data;
  decltype(&hb_face_create) face_create;
  decltype(&hb_face_destroy) face_destroy;
  decltype(&hb_face_get_upem) face_upem;
  decltype(&hb_face_reference_blob) face_blob;
  decltype(&hb_font_create) font_create;
  decltype(&hb_font_destroy) font_destroy;
  decltype(&hb_font_get_nominal_glyph) nominal_glyph;
  decltype(&hb_font_get_glyph_h_advance) h_advance;
  decltype(&hb_font_get_h_extents) h_extents;
  decltype(&hb_subset_input_create_or_fail) input_create;
  decltype(&hb_subset_input_destroy) input_destroy;
  decltype(&hb_subset_input_glyph_set) input_glyphs;
  decltype(&hb_subset_input_set_flags) input_flags;
  decltype(&hb_set_add) set_add;
  decltype(&hb_subset_or_fail) subset;
};

// Fn is deduced from the field, so the cast follows the field's type; nothing checks that name
// belongs to that field, and a mismatched pair still compiles.
template <class Fn>
bool bind(void* library, Fn& fn, const char* name) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  return fn != nullptr;
}

// The chain stops at the first symbol not found, so true means that every pointer is set. The
// library handle is not closed, because the pointers are called for as long as the font lives.
bool load(Api& api) {
  void* lib = dlopen("libharfbuzz-subset.so.0", RTLD_NOW | RTLD_LOCAL);
  return lib && bind(lib, api.blob_from_file, "hb_blob_create_from_file_or_fail") &&
         bind(lib, api.blob_destroy, "hb_blob_destroy") && bind(lib, api.blob_data, "hb_blob_get_data") &&
         bind(lib, api.face_create, "hb_face_create") && bind(lib, api.face_destroy, "hb_face_destroy") &&
         bind(lib, api.face_upem, "hb_face_get_upem") && bind(lib, api.face_blob, "hb_face_reference_blob") &&
         bind(lib, api.font_create, "hb_font_create") && bind(lib, api.font_destroy, "hb_font_destroy") &&
         bind(lib, api.nominal_glyph, "hb_font_get_nominal_glyph") &&
         bind(lib, api.h_advance, "hb_font_get_glyph_h_advance") && bind(lib, api.h_extents, "hb_font_get_h_extents") &&
         bind(lib, api.input_create, "hb_subset_input_create_or_fail") &&
         bind(lib, api.input_destroy, "hb_subset_input_destroy") &&
         bind(lib, api.input_glyphs, "hb_subset_input_glyph_set") &&
         bind(lib, api.input_flags, "hb_subset_input_set_flags") && bind(lib, api.set_add, "hb_set_add") &&
         bind(lib, api.subset, "hb_subset_or_fail");
}

// Owns one reference to the face and one to the font made from it, but only refers to the Api,
// which must outlive it.
class HbFont : public Font {
 public:
  // Takes over the caller's reference to face. A new HarfBuzz font is scaled to the face's units
  // per em, so extents and advances come out in the same units as units().
  HbFont(const Api& api, hb_face_t* face) : api_(api), face_(face), font_(api.font_create(face)) {
    hb_font_extents_t e{};
    api_.h_extents(font_, &e);
    ascender_ = e.ascender;
    descender_ = e.descender;
  }
  ~HbFont() override {
    api_.font_destroy(font_);
    api_.face_destroy(face_);
  }
  // A copy would release the same face and font a second time.
  HbFont(const HbFont&) = delete;
  HbFont& operator=(const HbFont&) = delete;
  int units() const override { return static_cast<int>(api_.face_upem(face_)); }
  int ascender() const override { return ascender_; }
  int descender() const override { return descender_; }

  uint32_t glyph(char32_t c) const override {
    hb_codepoint_t g = 0;
    return api_.nominal_glyph(font_, c, &g) ? g : 0;
  }

  int advance(uint32_t glyph) const override { return api_.h_advance(font_, glyph); }

  // Builds an input (glyph set and flags), cuts a new face from it and copies that face's bytes
  // out; each object made on the way is released before the return.
  std::string subset(const std::vector<uint32_t>& glyphs) const override {
    hb_subset_input_t* input = api_.input_create();
    if (!input) return {};
    hb_set_t* set = api_.input_glyphs(input);
    api_.set_add(set, 0);
    for (uint32_t g : glyphs) api_.set_add(set, g);
    // With the numbers retained, glyphs 36 and 40 stay 36 and 40 instead of becoming 1 and 2.
    api_.input_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    hb_face_t* cut = api_.subset(face_, input);
    api_.input_destroy(input);
    if (!cut) return {};
    hb_blob_t* blob = api_.face_blob(cut);
    unsigned size = 0;
    const char* data = api_.blob_data(blob, &size);
    // Copied before the blob is released, since data points into it.
    std::string out = data && size ? std::string(data, size) : std::string();
    api_.blob_destroy(blob);
    api_.face_destroy(cut);
    return out;
  }

 private:
  const Api& api_;
  hb_face_t* face_;
  hb_font_t* font_;
  int ascender_ = 0, descender_ = 0;
};

// Tries the paths in order and takes the first usable one. The Api is static because the returned
// font keeps a reference to it.
std::unique_ptr<Font> open_font() {
  static Api api;
  if (!load(api)) return nullptr;
  for (const char* path : FONT_FILES) {
    hb_blob_t* blob = api.blob_from_file(path);
    if (!blob) continue;
    hb_face_t* face = api.face_create(blob, 0);
    api.blob_destroy(blob);  // the face holds it
    if (api.face_upem(face) > 0) return std::make_unique<HbFont>(api, face);
    api.face_destroy(face);
  }
  return nullptr;
}

}  // namespace

// The static is initialized once, so a failed opening is remembered as null and not tried again.
// The font stays owned here; callers must not delete it.
const Font* documents_font() {
  static const std::unique_ptr<Font> font = open_font();
  return font.get();
}

}  // namespace graphics::fontsubset
