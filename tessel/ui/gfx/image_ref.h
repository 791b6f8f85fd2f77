// Image references and handles: a picture described at start-up that holds
// pixels only while some handle uses it. The first acquisition of a
// reference creates and loads its image, the last release deletes it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/os/resources.h"
#include "tessel/base/ts_string.h"

class CTsImage;
class CTsImageSlot;
class CTsImageStream;
class CTsPackage;

// Kept by acquire and release; nothing in the system reads them.
struct TsImageStats {
  int32_t peakAcquisitions = 0;
  int32_t currentAcquisitions = 0;
  int32_t loadedNow = 0;
  int32_t loads = 0;
  int32_t unloads = 0;
};
extern TsImageStats g_imageStats;

class CTsImageRef {
 public:
  CTsImageRef();
  virtual ~CTsImageRef();
  CTsImageRef(const CTsImageRef&) = delete;
  CTsImageRef& operator=(const CTsImageRef&) = delete;

  // 0 when nothing was held.
  virtual int32_t Release();
  virtual bool IsLoaded() const { return m_acquireCount > 0; }
  // The image when loaded, else a new acquisition.
  virtual CTsImage* GetImage();
  // Loads at the first acquisition; none for a disabled reference.
  virtual CTsImage* Acquire();
  // Reloads, then turns the hue of every pixel but the colour key by
  // `degrees`. Starting from the loaded pixels each time keeps repeated
  // recolouring free of accumulated rounding.
  virtual void Recolour(int32_t degrees);
  virtual void Reload();
  virtual bool Load() = 0;
  virtual int32_t Unload();

  std::unique_ptr<CTsImage> m_image;
  // 0: not loaded; negative: disabled, never loads.
  int32_t m_acquireCount = 0;
};

class CTsImageHandle {
 public:
  CTsImageHandle() = default;
  virtual ~CTsImageHandle();
  // A copy points at the same reference but holds no acquisition of its
  // own, so that each handle releases only what it acquired.
  CTsImageHandle(const CTsImageHandle& other);
  CTsImageHandle& operator=(const CTsImageHandle& other);

  virtual void Assign(const CTsImageHandle& other);
  virtual void Release();
  // None without a reference; the first call acquires the reference.
  virtual CTsImage* GetImage();
  virtual CTsImageRef* GetRef() const { return m_ref; }
  virtual void Clear();
  virtual int32_t BindSlot(const CTsImageSlot* slot, bool acquireNow);
  // 0 when `ref` is the reference already held.
  virtual int32_t SetRef(CTsImageRef* ref, bool acquireNow);

  bool IsAcquired() const { return m_acquired != 0; }

 private:
  CTsImageRef* m_ref = nullptr;
  uint8_t m_acquired = 0;
};

// One entry of an image set: a reference and a handle on it that the slot
// never acquires.
class CTsImageSlot {
 public:
  CTsImageSlot() = default;
  virtual ~CTsImageSlot();
  CTsImageSlot(const CTsImageSlot&) = delete;
  CTsImageSlot& operator=(const CTsImageSlot&) = delete;

  // Handles elsewhere must no longer point at the old reference: it is
  // deleted here.
  void Replace(std::unique_ptr<CTsImageRef> ref);
  CTsImageRef* GetRef() const { return m_ref.get(); }
  CTsImageHandle* GetHandle() const { return m_handle.get(); }

 private:
  std::unique_ptr<CTsImageRef> m_ref;
  std::unique_ptr<CTsImageHandle> m_handle;
};

// An image handle as a member of frames and of the skin manager.
class CTsImageMember {
 public:
  virtual ~CTsImageMember();

  CTsImageHandle m_handle;
};

// Where a defined picture comes from and how it is prepared after loading.
enum class TsImageSourceKind : uint8_t {
  kModuleResource,
  kResource,
  kStream,
  kRawStream,
  kPackageEntry,
  kFile,
  kBlank,
  kModuleResourcePair,
  kResourcePair,
  kStreamPair,
  kRawStreamPair,
  kPackagePair,
};

// Copies of a definition's arguments; a kind reads only its own fields.
struct TsImageSource {
  TsImageSourceKind kind = TsImageSourceKind::kBlank;
  bool alpha = false;          // a CTsAlphaImage, else a CTsBitmapImage
  bool keyed = false;          // SetColourKey(key) after loading
  bool characterSet = false;   // SetCharacterSet(characters) last
  bool compactGlyphs = false;  // CompactGlyphStrip(narrow) before the set
  CTsPackage* package = nullptr;
  platform::ModuleHandle module = nullptr;
  int32_t id = 0;
  int32_t alphaId = 0;
  CTsString type;
  CTsString name;
  CTsString alphaName;
  CTsImageStream* stream = nullptr;
  CTsImageStream* alphaStream = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t key = 0;
  CTsString characters;
};

// The reference every image-set definition creates.
class CTsSourceImageRef : public CTsImageRef {
 public:
  explicit CTsSourceImageRef(TsImageSource source);
  ~CTsSourceImageRef() override = default;

  bool Load() override;
  const TsImageSource& Source() const { return m_source; }

 private:
  TsImageSource m_source;
};

// The hue rotation Recolour applies, as a 4 x 4 matrix M[row][column]; a
// colour (r, g, b) becomes r' = r M[0][0] + g M[1][0] + b M[2][0] + M[3][0]
// and likewise for g' and b' with columns 1 and 2.
struct TsColourMatrix {
  float m[4][4];
};
TsColourMatrix TsHueRotation(int32_t degrees);
// One RGB565 pixel through the matrix, channels truncated and clamped.
uint16_t TsRecolourPixel(const TsColourMatrix& matrix, uint16_t pixel);
