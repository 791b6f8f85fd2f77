/*
 * Loads images when they are first needed, unloads them when the last user lets go, and rotates
 * their hue. A reference counts acquisitions: the first one calls Load and the last Release calls
 * Unload, while g_imageStats keeps totals across all references. A handle adds at most one
 * acquisition of its own to the reference it points at, taken on its first successful GetImage. A
 * slot owns a reference together with a handle on it. Handles keep plain pointers, so a reference
 * must outlive the handles bound to it. Recolouring builds one matrix and runs each pixel through
 * it.
 */
#include "tessel/ui/gfx/image_ref.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tessel/ui/gfx/alpha_image.h"
#include "tessel/ui/gfx/image.h"

// The loads and unloads totals move only with the first acquisition and the last release; Reload
// changes neither.
TsImageStats g_imageStats;

namespace {

// Turns a null buffer into empty text, so the loaders below get a valid pointer. The result lives
// only as long as the string.
const char16_t* Text(const CTsString& s) {
  return s.Buffer() != nullptr ? s.Buffer() : u"";
}

// Recolour leaves pixels of exactly this value as they are, so they still match it afterwards.
constexpr uint16_t kKeyPixel = 0xF81F;

}  // namespace

// --- references ---------------------------------------------------------

CTsImageRef::CTsImageRef() {
  g_imageStats.peakAcquisitions = 0;
  g_imageStats.currentAcquisitions = 0;
  g_imageStats.loadedNow = 0;
}

CTsImageRef::~CTsImageRef() {
  // Release is virtual, but a derived part is gone by now; the base's own
  // release is the one that runs, which is all a reference needs.
  while (m_acquireCount > 0) CTsImageRef::Release();
  m_image.reset();
}

// Returns 1 when an acquisition was given back and 0 when none was held. The image is destroyed on
// the step from 1 to 0, which ends the life of pointers obtained from Acquire.
int32_t CTsImageRef::Release() {
  if (m_acquireCount <= 0) return 0;
  --m_acquireCount;
  --g_imageStats.currentAcquisitions;
  if (m_acquireCount == 0) {
    Unload();
    ++g_imageStats.unloads;
  }
  return 1;
}

// Adds an acquisition only when IsLoaded is false; otherwise the count stays as it is.
CTsImage* CTsImageRef::GetImage() {
  if (IsLoaded()) return m_image.get();
  return Acquire();
}

// Null means nothing was counted, so the caller owes no Release. After a failed Load the count is
// still 0 and the next call tries again.
CTsImage* CTsImageRef::Acquire() {
  if (m_acquireCount < 0) return nullptr;
  if (m_acquireCount == 0) {
    if (!Load()) return nullptr;
    ++g_imageStats.loads;
  }
  ++g_imageStats.currentAcquisitions;
  g_imageStats.peakAcquisitions = std::max(g_imageStats.peakAcquisitions, g_imageStats.currentAcquisitions);
  ++m_acquireCount;
  return m_image.get();
}

int32_t CTsImageRef::Unload() {
  if (m_image == nullptr) return 0;
  m_image.reset();
  --g_imageStats.loadedNow;
  return 1;
}

// The acquisition count is kept, but the image becomes a new object: pointers fetched earlier are
// dead and must be fetched again.
void CTsImageRef::Reload() {
  if (m_image == nullptr) return;
  // Through Unload, so that the count of images loaded now stays right when
  // Load counts the new one.
  Unload();
  Load();
}

// Starts from freshly loaded pixels, so rotations do not add up: 30 and then 60 gives 60, not 90.
// With 0 it just restores the source colours.
void CTsImageRef::Recolour(int32_t degrees) {
  Reload();
  if (degrees == 0 || m_image == nullptr) return;
  const TsColourMatrix matrix = TsHueRotation(degrees);
  const int32_t width = m_image->GetWidth();
  const int32_t height = m_image->GetHeight();
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) {
      const uint16_t p = m_image->GetPixel(x, y);
      if (p != kKeyPixel) m_image->SetPixel(x, y, TsRecolourPixel(matrix, p));
    }
}

// --- the defined kinds --------------------------------------------------

CTsSourceImageRef::CTsSourceImageRef(TsImageSource source) : m_source(std::move(source)) {}

// Can run again for the same source after an unload or in Reload, so the streams, packages and
// modules it points at must stay usable as long as the reference. The loaders return nothing and
// the result is true regardless, so an image obtained here may still lack a surface.
bool CTsSourceImageRef::Load() {
  const TsImageSource& s = m_source;
  std::unique_ptr<CTsImage> image;
  if (s.alpha)
    image = std::make_unique<CTsAlphaImage>();
  else
    image = std::make_unique<CTsBitmapImage>();
  ++g_imageStats.loadedNow;

  switch (s.kind) {
    case TsImageSourceKind::kModuleResource:
      image->LoadModuleResource(s.module, s.id, Text(s.type));
      break;
    case TsImageSourceKind::kResource:
      image->LoadResource(s.id, Text(s.type));
      break;
    case TsImageSourceKind::kStream:
      image->LoadStream(s.stream);
      break;
    case TsImageSourceKind::kRawStream:
      image->LoadRawStream(s.stream);
      break;
    case TsImageSourceKind::kPackageEntry:
      image->LoadPackageEntry(s.package, Text(s.name));
      break;
    case TsImageSourceKind::kFile:
      image->LoadFile(Text(s.name));
      break;
    case TsImageSourceKind::kBlank:
      image->CreateBlank(s.width, s.height);
      break;
    // CTsBitmapImage inherits the empty pair loaders of CTsDrawable, so the pair kinds need the
    // alpha flag to load anything.
    case TsImageSourceKind::kModuleResourcePair:
      image->LoadModuleResourcePair(s.module, s.id, s.alphaId, Text(s.type));
      break;
    case TsImageSourceKind::kResourcePair:
      image->LoadResourcePair(s.id, s.alphaId, Text(s.type));
      break;
    case TsImageSourceKind::kStreamPair:
      image->LoadStreamPair(s.stream, s.alphaStream);
      break;
    case TsImageSourceKind::kRawStreamPair:
      image->LoadRawStreamPair(s.stream, s.alphaStream);
      break;
    case TsImageSourceKind::kPackagePair:
      image->LoadPackagePair(s.package, Text(s.name), Text(s.alphaName));
      break;
  }
  // These steps work on the loaded picture, so they follow the loader; the character set comes
  // last, once the strip has its final shape.
  if (s.keyed) image->SetColourKey(s.key);
  if (s.compactGlyphs) image->CompactGlyphStrip(true);
  if (s.characterSet) image->SetCharacterSet(Text(s.characters));
  m_image = std::move(image);
  return true;
}

// --- handles, slots, members --------------------------------------------

CTsImageHandle::~CTsImageHandle() {
  if (m_acquired) CTsImageHandle::Release();
}

// The copy shares the reference but not the acquisition; it takes its own on its first GetImage.
CTsImageHandle::CTsImageHandle(const CTsImageHandle& other) : m_ref(other.m_ref) {}

CTsImageHandle& CTsImageHandle::operator=(const CTsImageHandle& other) {
  if (this != &other) Assign(other);
  return *this;
}

void CTsImageHandle::Assign(const CTsImageHandle& other) {
  SetRef(other.GetRef(), false);
}

void CTsImageHandle::Release() {
  if (!m_acquired) return;
  if (m_ref != nullptr) m_ref->Release();
  m_acquired = 0;
}

CTsImage* CTsImageHandle::GetImage() {
  if (m_ref == nullptr) return nullptr;
  if (m_acquired) return m_ref->GetImage();
  CTsImage* image = m_ref->Acquire();
  // A reference that did not count the acquisition (disabled, or its load
  // failed) must not be released by this handle later.
  if (image != nullptr) m_acquired = 1;
  return image;
}

void CTsImageHandle::Clear() {
  if (m_ref != nullptr) Release();
  m_ref = nullptr;
}

int32_t CTsImageHandle::BindSlot(const CTsImageSlot* slot, bool acquireNow) {
  return SetRef(slot != nullptr ? slot->GetRef() : nullptr, acquireNow);
}

// Binding the same reference again returns 0 and keeps the acquisition, but then acquireNow has no
// effect. Otherwise Release must come before the assignment, because it reaches the old reference
// through m_ref.
int32_t CTsImageHandle::SetRef(CTsImageRef* ref, bool acquireNow) {
  if (ref == m_ref) return 0;
  Release();
  m_ref = ref;
  if (acquireNow) GetImage();
  return 1;
}

CTsImageSlot::~CTsImageSlot() {
  m_handle.reset();
  m_ref.reset();
}

// The handle goes first, since its destructor may still release the old reference. Handles
// elsewhere that were bound through BindSlot are not updated and must let go before this call.
void CTsImageSlot::Replace(std::unique_ptr<CTsImageRef> ref) {
  m_handle.reset();
  m_ref = std::move(ref);
  m_handle = std::make_unique<CTsImageHandle>();
  m_handle->SetRef(m_ref.get(), false);
}

CTsImageMember::~CTsImageMember() {
  m_handle.Release();
}

// --- hue rotation -------------------------------------------------------

namespace {

using Matrix = float[4][4];

void Identity(Matrix m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

// m = m x r: r applies after what m already does.
void Apply(Matrix m, const Matrix r) {
  float out[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += m[i][k] * r[k][j];
      out[i][j] = sum;
    }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = out[i][j];
}

void RotateX(Matrix m, float s, float c) {
  Matrix r;
  Identity(r);
  r[1][1] = c;
  r[1][2] = s;
  r[2][1] = -s;
  r[2][2] = c;
  Apply(m, r);
}

void RotateY(Matrix m, float s, float c) {
  Matrix r;
  Identity(r);
  r[0][0] = c;
  r[0][2] = -s;
  r[2][0] = s;
  r[2][2] = c;
  Apply(m, r);
}

void RotateZ(Matrix m, float s, float c) {
  Matrix r;
  Identity(r);
  r[0][0] = c;
  r[0][1] = s;
  r[1][0] = -s;
  r[1][1] = c;
  Apply(m, r);
}

// Adds dx times x and dy times y to z and leaves x and y alone, so a shear with negated factors
// undoes it.
void ShearZ(Matrix m, float dx, float dy) {
  Matrix r;
  Identity(r);
  r[0][2] = dx;
  r[1][2] = dy;
  Apply(m, r);
}

// Treats the colour as a row vector with an implied fourth component of 1, so row 3 of the matrix
// is an offset.
void Transform(const Matrix m, float r, float g, float b, float* outR, float* outG, float* outB) {
  *outR = r * m[0][0] + g * m[1][0] + b * m[2][0] + m[3][0];
  *outG = r * m[0][1] + g * m[1][1] + b * m[2][1] + m[3][1];
  *outB = r * m[0][2] + g * m[1][2] + b * m[2][2] + m[3][2];
}

// A rotated colour can leave 0 to 255. Unclamped, 300 >> 3 would be 37, too big for five bits, and
// would spill into the neighbouring channel.
int Channel(float v) {
  return std::clamp(static_cast<int>(v), 0, 255);
}

}  // namespace

TsColourMatrix TsHueRotation(int32_t degrees) {
  constexpr float kLumR = 0.3086f, kLumG = 0.6094f, kLumB = 0.0820f;
  TsColourMatrix result;
  float(&m)[4][4] = result.m;
  Identity(m);
  // Turn the grey axis onto z, shear so that luminance stays in the plane
  // of constant z, turn about z, and undo the rest.
  const float invSqrt2 = 1.0f / std::sqrt(2.0f);
  // Grey (1, 1, 1) becomes (1, 0, sqrt 2) here and (0, 0, sqrt 3) after RotateY, so the turn about
  // z leaves greys unchanged.
  RotateX(m, invSqrt2, invSqrt2);
  const float sinY = -1.0f / std::sqrt(3.0f);
  const float cosY = std::sqrt(2.0f) / std::sqrt(3.0f);
  RotateY(m, sinY, cosY);
  float lx, ly, lz;
  // The rotated weights give the shear factors. After the shear, z equals the colour's luminance
  // divided by lz, which a turn about z cannot alter.
  Transform(m, kLumR, kLumG, kLumB, &lx, &ly, &lz);
  const float zsx = lx / lz, zsy = ly / lz;
  ShearZ(m, zsx, zsy);
  const double radians = degrees * 0.017453292519943295;
  RotateZ(m, static_cast<float>(std::sin(radians)), static_cast<float>(std::cos(radians)));
  // The steps are undone in reverse order; negating the sine inverts a rotation.
  ShearZ(m, -zsx, -zsy);
  RotateY(m, -sinY, cosY);
  RotateX(m, -invSqrt2, invSqrt2);
  return result;
}

// Channels are widened by shifting, with low bits zero: 0x8410 opens as 128, 128, 128, and full
// red as 248. Packing drops the low bits again, so fractions are cut, not rounded.
uint16_t TsRecolourPixel(const TsColourMatrix& matrix, uint16_t p) {
  const float r = static_cast<float>((p >> 8) & 0xF8);
  const float g = static_cast<float>((p >> 3) & 0xFC);
  const float b = static_cast<float>((p & 0x1F) << 3);
  float nr, ng, nb;
  Transform(matrix.m, r, g, b, &nr, &ng, &nb);
  const int ir = Channel(nr), ig = Channel(ng), ib = Channel(nb);
  return static_cast<uint16_t>(((ir >> 3) << 11) | ((ig >> 2) << 5) | (ib >> 3));
}
