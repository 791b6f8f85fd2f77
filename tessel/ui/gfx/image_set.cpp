/*
 * Turns each way of describing a picture into a record and puts it into a slot. The free helpers
 * fill a TsImageSource for one source kind, Keyed and Font add options on top, and the public
 * definitions nest these calls and end in Define, which wraps the record in a CTsSourceImageRef.
 * No pixels are read here: streams and packages are kept as bare pointers, so they must outlive
 * the references. The help pages take the same path, with a slot array sized by the package.
 */
#include "tessel/ui/gfx/image_set.h"

#include <cstdio>
#include <utility>

#include "tessel/ui/res/package.h"

CTsImageSet* g_imageSet = nullptr;
CTsImageSlot g_staticImageSlots[5];
// Declared after the slots and so destroyed before them: a handle bound to one of these slots
// would still find its reference alive.
CTsImageHandle g_staticImageHandles[5];

namespace {

using Kind = TsImageSourceKind;

TsImageSource Source(Kind kind, bool alpha) {
  TsImageSource s;
  s.kind = kind;
  s.alpha = alpha;
  return s;
}

// Takes the record by value and hands it back, so calls nest. The separate flag lets a key of 0
// count as a real key.
TsImageSource Keyed(TsImageSource s, uint32_t key) {
  s.keyed = true;
  s.key = key;
  return s;
}

// Touches other fields than Keyed, so the nesting order of the two has no effect; what is applied
// first is settled at load time.
TsImageSource Font(TsImageSource s, const char16_t* characters) {
  s.characterSet = true;
  s.characters.Assign(characters);
  return s;
}

TsImageSource Module(platform::ModuleHandle module, int32_t id, const char16_t* type) {
  TsImageSource s = Source(Kind::kModuleResource, false);
  s.module = module;
  s.id = id;
  s.type.Assign(type);
  return s;
}

TsImageSource Resource(int32_t id, const char16_t* type) {
  TsImageSource s = Source(Kind::kResource, false);
  s.id = id;
  s.type.Assign(type);
  return s;
}

// The caller picks kStream or kRawStream. With `alpha` set, one stream stands for both colour and
// opacity and alphaStream stays null.
TsImageSource Stream(Kind kind, CTsImageStream* stream, bool alpha = false) {
  TsImageSource s = Source(kind, alpha);
  s.stream = stream;
  return s;
}

// Pairs are fixed to alpha: the second source supplies the opacity, so the pair definitions offer
// no key.
TsImageSource StreamPair(Kind kind, CTsImageStream* colour, CTsImageStream* alpha) {
  TsImageSource s = Source(kind, true);
  s.stream = colour;
  s.alphaStream = alpha;
  return s;
}

TsImageSource Package(CTsPackage* package, const char16_t* name, bool alpha = false) {
  TsImageSource s = Source(Kind::kPackageEntry, alpha);
  s.package = package;
  s.name.Assign(name);
  return s;
}

TsImageSource PackagePair(CTsPackage* package, const char16_t* colourName, const char16_t* alphaName) {
  TsImageSource s = Source(Kind::kPackagePair, true);
  s.package = package;
  s.name.Assign(colourName);
  s.alphaName.Assign(alphaName);
  return s;
}

TsImageSource File(const char16_t* name) {
  TsImageSource s = Source(Kind::kFile, false);
  s.name.Assign(name);
  return s;
}

TsImageSource Blank(int32_t width, int32_t height) {
  TsImageSource s = Source(Kind::kBlank, false);
  s.width = width;
  s.height = height;
  return s;
}

// Both ids share one module and one type, so colour and opacity resources of different types can't
// be paired.
TsImageSource ModulePair(platform::ModuleHandle module, int32_t colourId, int32_t alphaId,
                         const char16_t* type) {
  TsImageSource s = Source(Kind::kModuleResourcePair, true);
  s.module = module;
  s.id = colourId;
  s.alphaId = alphaId;
  s.type.Assign(type);
  return s;
}

TsImageSource ResourcePair(int32_t colourId, int32_t alphaId, const char16_t* type) {
  TsImageSource s = Source(Kind::kResourcePair, true);
  s.id = colourId;
  s.alphaId = alphaId;
  s.type.Assign(type);
  return s;
}

}  // namespace

// In a destructor the virtual call reaches this class's own FreeHelpPages, not an override. The
// pages go before the fixed slots.
CTsImageSet::~CTsImageSet() {
  FreeHelpPages(0);
}

// A null package counts as one with no entries: the array is then empty but not null, the count is
// 0 and HelpPage returns null for every index.
void CTsImageSet::LoadHelpPages(CTsPackage* package, int32_t reserved) {
  // Deletes the references of the earlier pages, so handles on them must have let go before a
  // reload.
  if (m_helpPages != nullptr) FreeHelpPages(reserved);
  const int32_t count = package != nullptr ? package->EntryCount() : 0;
  m_helpPages = std::make_unique<CTsImageSlot[]>(static_cast<size_t>(count));
  m_helpPageCount = count;
  for (int32_t i = 0; i < count; ++i) {
    // i = 0 gives help001.jpg. The three digits are a minimum, so i = 999 gives help1000.jpg; even
    // a ten-digit number needs 19 bytes with its terminator and fits.
    char name[24];
    std::snprintf(name, sizeof name, "help%03d.jpg", static_cast<int>(i + 1));
    char16_t wide[24];
    size_t k = 0;
    // The name is plain ASCII, so each byte widens to the same UTF-16 value. The loop stops at the
    // terminator without copying it, hence the store after it.
    for (; name[k] != 0; ++k) wide[k] = static_cast<char16_t>(name[k]);
    wide[k] = 0;
    DefinePackageImage(&m_helpPages[i], package, wide);
  }
}

void CTsImageSet::FreeHelpPages(int32_t) {
  // delete[] destroys the slots last first.
  m_helpPages.reset();
  // HelpPage tests its index against this count, so 0 keeps it from indexing the null array.
  m_helpPageCount = 0;
}

// All definitions end here. A result of 1 means the slot was filled, not that the picture exists:
// a wrong id or name only shows when the reference loads.
int32_t CTsImageSet::Define(CTsImageSlot* slot, TsImageSource source) {
  if (slot == nullptr) return 0;
  slot->Replace(std::make_unique<CTsSourceImageRef>(std::move(source)));
  return 1;
}

// Reads from the inside out: Module fills kind, module, id and type, Keyed adds the key, Define
// stores the result. The other definitions follow the same pattern.
int32_t CTsImageSet::DefineModuleResourceImageKeyed(CTsImageSlot* slot, platform::ModuleHandle module,
                                                    int32_t id, const char16_t* type, uint32_t key) {
  return Define(slot, Keyed(Module(module, id, type), key));
}
int32_t CTsImageSet::DefineModuleResourceImage(CTsImageSlot* slot, platform::ModuleHandle module, int32_t id,
                                               const char16_t* type) {
  return Define(slot, Module(module, id, type));
}
int32_t CTsImageSet::DefineResourceImageKeyed(CTsImageSlot* slot, int32_t id, const char16_t* type,
                                              uint32_t key) {
  return Define(slot, Keyed(Resource(id, type), key));
}
int32_t CTsImageSet::DefineResourceImage(CTsImageSlot* slot, int32_t id, const char16_t* type) {
  return Define(slot, Resource(id, type));
}
// Differs from DefineRawStreamImageKeyed in the kind alone, so a stream passed to the wrong one of
// the two is accepted here without notice.
int32_t CTsImageSet::DefineStreamImageKeyed(CTsImageSlot* slot, CTsImageStream* stream, uint32_t key) {
  return Define(slot, Keyed(Stream(Kind::kStream, stream), key));
}
int32_t CTsImageSet::DefineRawStreamImageKeyed(CTsImageSlot* slot, CTsImageStream* stream, uint32_t key) {
  return Define(slot, Keyed(Stream(Kind::kRawStream, stream), key));
}
int32_t CTsImageSet::DefineRawStreamImage(CTsImageSlot* slot, CTsImageStream* stream) {
  return Define(slot, Stream(Kind::kRawStream, stream));
}
int32_t CTsImageSet::DefineStreamImage(CTsImageSlot* slot, CTsImageStream* stream) {
  return Define(slot, Stream(Kind::kStream, stream));
}
int32_t CTsImageSet::DefinePackageImageKeyed(CTsImageSlot* slot, CTsPackage* package, const char16_t* name,
                                             uint32_t key) {
  return Define(slot, Keyed(Package(package, name), key));
}
int32_t CTsImageSet::DefinePackageImage(CTsImageSlot* slot, CTsPackage* package, const char16_t* name) {
  return Define(slot, Package(package, name));
}
int32_t CTsImageSet::DefineFileImageKeyed(CTsImageSlot* slot, const char16_t* name, uint32_t key) {
  return Define(slot, Keyed(File(name), key));
}
int32_t CTsImageSet::DefineFileImage(CTsImageSlot* slot, const char16_t* name) {
  return Define(slot, File(name));
}
int32_t CTsImageSet::DefineBlankImageKeyed(CTsImageSlot* slot, int32_t width, int32_t height, uint32_t key) {
  return Define(slot, Keyed(Blank(width, height), key));
}
int32_t CTsImageSet::DefineBlankImage(CTsImageSlot* slot, int32_t width, int32_t height) {
  return Define(slot, Blank(width, height));
}
int32_t CTsImageSet::DefineModuleResourceAlphaImage(CTsImageSlot* slot, platform::ModuleHandle module,
                                                    int32_t colourId, int32_t alphaId, const char16_t* type) {
  return Define(slot, ModulePair(module, colourId, alphaId, type));
}
int32_t CTsImageSet::DefineResourceAlphaImage(CTsImageSlot* slot, int32_t colourId, int32_t alphaId,
                                              const char16_t* type) {
  return Define(slot, ResourcePair(colourId, alphaId, type));
}
// Uses the raw pair kind although the name does not say so; DefineStreamAlphaFont is the one
// definition that uses kStreamPair.
int32_t CTsImageSet::DefineAlphaImagePair(CTsImageSlot* slot, CTsImageStream* colour, CTsImageStream* alpha) {
  return Define(slot, StreamPair(Kind::kRawStreamPair, colour, alpha));
}
int32_t CTsImageSet::DefinePackageAlphaImage(CTsImageSlot* slot, CTsPackage* package,
                                             const char16_t* colourName, const char16_t* alphaName) {
  return Define(slot, PackagePair(package, colourName, alphaName));
}
int32_t CTsImageSet::DefineModuleResourceAlphaFont(CTsImageSlot* slot, platform::ModuleHandle module,
                                                   int32_t colourId, int32_t alphaId, const char16_t* type,
                                                   const char16_t* characters) {
  return Define(slot, Font(ModulePair(module, colourId, alphaId, type), characters));
}
// Two wrappers: the record carries a key and a character set, and the key is applied first because
// the set comes last.
int32_t CTsImageSet::DefineModuleResourceFontKeyed(CTsImageSlot* slot, platform::ModuleHandle module,
                                                   int32_t id, const char16_t* type, uint32_t key,
                                                   const char16_t* characters) {
  return Define(slot, Font(Keyed(Module(module, id, type), key), characters));
}
int32_t CTsImageSet::DefineResourceAlphaFont(CTsImageSlot* slot, int32_t colourId, int32_t alphaId,
                                             const char16_t* type, const char16_t* characters) {
  return Define(slot, Font(ResourcePair(colourId, alphaId, type), characters));
}
int32_t CTsImageSet::DefineResourceFontKeyed(CTsImageSlot* slot, int32_t id, const char16_t* type,
                                             uint32_t key, const char16_t* characters) {
  return Define(slot, Font(Keyed(Resource(id, type), key), characters));
}
int32_t CTsImageSet::DefineStreamAlphaFont(CTsImageSlot* slot, CTsImageStream* colour, CTsImageStream* alpha,
                                           const char16_t* characters) {
  return Define(slot, Font(StreamPair(Kind::kStreamPair, colour, alpha), characters));
}
int32_t CTsImageSet::DefineAlphaFontPair(CTsImageSlot* slot, CTsImageStream* colour, CTsImageStream* alpha,
                                         const char16_t* characters) {
  return Define(slot, Font(StreamPair(Kind::kRawStreamPair, colour, alpha), characters));
}
int32_t CTsImageSet::DefineStreamFontKeyed(CTsImageSlot* slot, CTsImageStream* stream, uint32_t key,
                                           const char16_t* characters) {
  return Define(slot, Font(Keyed(Stream(Kind::kStream, stream), key), characters));
}
int32_t CTsImageSet::DefineRawStreamFontKeyed(CTsImageSlot* slot, CTsImageStream* stream, uint32_t key,
                                              const char16_t* characters) {
  return Define(slot, Font(Keyed(Stream(Kind::kRawStream, stream), key), characters));
}
// The `true` asks for an alpha image from a single stream, so this font has neither a second
// stream nor a key.
int32_t CTsImageSet::DefineRawStreamAlphaFont(CTsImageSlot* slot, CTsImageStream* stream,
                                              const char16_t* characters) {
  return Define(slot, Font(Stream(Kind::kRawStream, stream, true), characters));
}
int32_t CTsImageSet::DefinePackageAlphaFont(CTsImageSlot* slot, CTsPackage* package,
                                            const char16_t* colourName, const char16_t* alphaName,
                                            const char16_t* characters) {
  return Define(slot, Font(PackagePair(package, colourName, alphaName), characters));
}
int32_t CTsImageSet::DefinePackageFontKeyed(CTsImageSlot* slot, CTsPackage* package, const char16_t* name,
                                            uint32_t key, const char16_t* characters) {
  return Define(slot, Font(Keyed(Package(package, name), key), characters));
}
int32_t CTsImageSet::DefinePackageGlyphFont(CTsImageSlot* slot, CTsPackage* package, const char16_t* name,
                                            const char16_t* characters) {
  TsImageSource s = Font(Package(package, name, true), characters);
  // The one definition that sets this flag. The strip is compacted before the character set is
  // applied, so both requests must be in the same record.
  s.compactGlyphs = true;
  return Define(slot, std::move(s));
}
