// The table of the skin's pictures: a fixed row of image slots, the help
// pages of a package, and one definition per source kind. A definition
// only describes the picture; it loads when a handle first draws it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/os/resources.h"
#include "tessel/ui/gfx/image_ref.h"

class CTsImageSet {
 public:
  static constexpr int kSlotCount = 17;

  CTsImageSet() = default;
  virtual ~CTsImageSet();
  CTsImageSet(const CTsImageSet&) = delete;
  CTsImageSet& operator=(const CTsImageSet&) = delete;

  // One page per entry of the package, named help001.jpg, help002.jpg, ...
  // from the count alone. `reserved` is only handed to FreeHelpPages.
  virtual void LoadHelpPages(CTsPackage* package, int32_t reserved);
  virtual void FreeHelpPages(int32_t reserved);

  // Each puts a new reference with copies of its arguments into `slot`
  // (deleting what the slot held) and returns 1; 0 without a slot.
  virtual int32_t DefineModuleResourceImageKeyed(CTsImageSlot* slot, platform::ModuleHandle module,
                                                 int32_t id, const char16_t* type, uint32_t key);
  virtual int32_t DefineModuleResourceImage(CTsImageSlot* slot, platform::ModuleHandle module, int32_t id,
                                            const char16_t* type);
  virtual int32_t DefineResourceImageKeyed(CTsImageSlot* slot, int32_t id, const char16_t* type,
                                           uint32_t key);
  virtual int32_t DefineResourceImage(CTsImageSlot* slot, int32_t id, const char16_t* type);
  virtual int32_t DefineStreamImageKeyed(CTsImageSlot* slot, CTsImageStream* stream, uint32_t key);
  virtual int32_t DefineRawStreamImageKeyed(CTsImageSlot* slot, CTsImageStream* stream, uint32_t key);
  virtual int32_t DefineRawStreamImage(CTsImageSlot* slot, CTsImageStream* stream);
  virtual int32_t DefineStreamImage(CTsImageSlot* slot, CTsImageStream* stream);
  virtual int32_t DefinePackageImageKeyed(CTsImageSlot* slot, CTsPackage* package, const char16_t* name,
                                          uint32_t key);
  virtual int32_t DefinePackageImage(CTsImageSlot* slot, CTsPackage* package, const char16_t* name);
  virtual int32_t DefineFileImageKeyed(CTsImageSlot* slot, const char16_t* name, uint32_t key);
  virtual int32_t DefineFileImage(CTsImageSlot* slot, const char16_t* name);
  virtual int32_t DefineBlankImageKeyed(CTsImageSlot* slot, int32_t width, int32_t height, uint32_t key);
  virtual int32_t DefineBlankImage(CTsImageSlot* slot, int32_t width, int32_t height);
  virtual int32_t DefineModuleResourceAlphaImage(CTsImageSlot* slot, platform::ModuleHandle module,
                                                 int32_t colourId, int32_t alphaId, const char16_t* type);
  virtual int32_t DefineResourceAlphaImage(CTsImageSlot* slot, int32_t colourId, int32_t alphaId,
                                           const char16_t* type);
  virtual int32_t DefineAlphaImagePair(CTsImageSlot* slot, CTsImageStream* colour, CTsImageStream* alpha);
  virtual int32_t DefinePackageAlphaImage(CTsImageSlot* slot, CTsPackage* package, const char16_t* colourName,
                                          const char16_t* alphaName);
  virtual int32_t DefineModuleResourceAlphaFont(CTsImageSlot* slot, platform::ModuleHandle module,
                                                int32_t colourId, int32_t alphaId, const char16_t* type,
                                                const char16_t* characters);
  virtual int32_t DefineModuleResourceFontKeyed(CTsImageSlot* slot, platform::ModuleHandle module, int32_t id,
                                                const char16_t* type, uint32_t key,
                                                const char16_t* characters);
  virtual int32_t DefineResourceAlphaFont(CTsImageSlot* slot, int32_t colourId, int32_t alphaId,
                                          const char16_t* type, const char16_t* characters);
  virtual int32_t DefineResourceFontKeyed(CTsImageSlot* slot, int32_t id, const char16_t* type, uint32_t key,
                                          const char16_t* characters);
  virtual int32_t DefineStreamAlphaFont(CTsImageSlot* slot, CTsImageStream* colour, CTsImageStream* alpha,
                                        const char16_t* characters);
  virtual int32_t DefineAlphaFontPair(CTsImageSlot* slot, CTsImageStream* colour, CTsImageStream* alpha,
                                      const char16_t* characters);
  virtual int32_t DefineStreamFontKeyed(CTsImageSlot* slot, CTsImageStream* stream, uint32_t key,
                                        const char16_t* characters);
  virtual int32_t DefineRawStreamFontKeyed(CTsImageSlot* slot, CTsImageStream* stream, uint32_t key,
                                           const char16_t* characters);
  // Colour and opacity from the one stream.
  virtual int32_t DefineRawStreamAlphaFont(CTsImageSlot* slot, CTsImageStream* stream,
                                           const char16_t* characters);
  virtual int32_t DefinePackageAlphaFont(CTsImageSlot* slot, CTsPackage* package, const char16_t* colourName,
                                         const char16_t* alphaName, const char16_t* characters);
  virtual int32_t DefinePackageFontKeyed(CTsImageSlot* slot, CTsPackage* package, const char16_t* name,
                                         uint32_t key, const char16_t* characters);
  // An anti-aliased strip, self-masked and compacted with narrow separators.
  virtual int32_t DefinePackageGlyphFont(CTsImageSlot* slot, CTsPackage* package, const char16_t* name,
                                         const char16_t* characters);

  CTsImageSlot* Slot(int index) { return index >= 0 && index < kSlotCount ? &m_slots[index] : nullptr; }
  int32_t HelpPageCount() const { return m_helpPageCount; }
  CTsImageSlot* HelpPage(int index) {
    return index >= 0 && index < m_helpPageCount ? &m_helpPages[index] : nullptr;
  }

  // Destroyed last first, as members of an array are.
  CTsImageSlot m_slots[kSlotCount];

 private:
  int32_t Define(CTsImageSlot* slot, TsImageSource source);

  std::unique_ptr<CTsImageSlot[]> m_helpPages;
  int32_t m_helpPageCount = 0;
};

// The program's one image set (the game's); the game points it at its set.
extern CTsImageSet* g_imageSet;

// Framework slots and handles that nothing defines or binds.
extern CTsImageSlot g_staticImageSlots[5];
extern CTsImageHandle g_staticImageHandles[5];
