// Full-screen drawing at 480 x 640, in pixels per second (items/s).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/gfx/game_display.h"
#include "platform/kit/display.h"
#include "platform/kit/sdl_backend.h"
#include "platform/os/device.h"

namespace platform {
namespace {

// Times one drawing call per benchmark on an in-memory surface, with pictures and settings
// prepared before the timed loop. The drawing cases each build a fresh Scene, so a key or alpha
// set by one does not reach the next, and they finish by passing their pixel count to Done. The
// SDL case needs no Scene: it opens a window through a backend and times Present alone.
constexpr int kW = 480, kH = 640;

// The caller owns the result. The sum wraps at 16 bits: at x 479, y 639 it is 82262, stored as
// 16726.
std::unique_ptr<Surface> Picture(int w, int h) {
  std::unique_ptr<Surface> s(HalCreateSurface(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s->Row(y)[x] = uint16_t((x * 37 + y * 101) & 0xFFFF);
  // Every eighth pixel is the key, as in a typical skin picture.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; x += 8) s->Row(y)[x] = kMagenta565;
  s->colorKey = kMagenta565;
  return s;
}

// The display is given a plain pointer to target. Members are destroyed in reverse order, so
// display, declared last, goes before the surfaces.
struct Scene {
  std::unique_ptr<Surface> target{HalCreateSurface(kW, kH)};
  std::unique_ptr<Surface> source = Picture(kW, kH);
  std::unique_ptr<Surface> mask = Picture(kW, kH);
  std::unique_ptr<Surface> half = Picture(kW / 2, kH / 2);
  GameDisplay display;
  Scene() { display.SetRenderTarget(target.get()); }
};

void Done(benchmark::State& state, int64_t pixels) {
  state.SetItemsProcessed(state.iterations() * pixels);
}

void BM_BlitOpaqueKeyed(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.display.Blit(0, 0, s.source.get());
    // Makes the compiler treat the pixels as read, so the stores are not optimised away.
    benchmark::ClobberMemory();
  }
  Done(state, kW * kH);
}
BENCHMARK(BM_BlitOpaqueKeyed);

void BM_BlitBlended128(benchmark::State& state) {
  Scene s;
  s.display.SetAlpha(128);
  for (auto _ : state) {
    s.display.Blit(0, 0, s.source.get());
    benchmark::ClobberMemory();
  }
  Done(state, kW * kH);
}
BENCHMARK(BM_BlitBlended128);

void BM_BlitWithMask(benchmark::State& state) {
  Scene s;
  s.source->colorKey = -1;
  for (auto _ : state) {
    s.display.BlitWithMask(0, 0, s.source.get(), s.mask.get());
    benchmark::ClobberMemory();
  }
  Done(state, kW * kH);
}
BENCHMARK(BM_BlitWithMask);

void BM_FillRect(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    s.display.FillRect(Rect{0, 0, kW, kH}, 0x1234);
    benchmark::ClobberMemory();
  }
  Done(state, kW * kH);
}
BENCHMARK(BM_FillRect);

void BM_FillRectBlended(benchmark::State& state) {
  Scene s;
  s.display.SetAlpha(128);
  for (auto _ : state) {
    s.display.FillRect(Rect{0, 0, kW, kH}, 0x1234);
    benchmark::ClobberMemory();
  }
  Done(state, kW * kH);
}
BENCHMARK(BM_FillRectBlended);

void BM_BlitStretched(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    // The 240 x 320 source doubles both ways; the rate counts the 307200 target pixels.
    s.display.BlitStretched(Rect{0, 0, kW, kH}, s.half.get());
    benchmark::ClobberMemory();
  }
  Done(state, kW * kH);
}
BENCHMARK(BM_BlitStretched);

void BM_PresentSdl(benchmark::State& state) {
  // SDL's dummy driver unless a real display was chosen.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  DeviceSettings d = Device();
  d.windowScale = 1;
  SetDeviceForTesting(d);
  SdlBackend backend;
  if (!backend.CreateWindow(u"bench", kW, kH)) {
    state.SkipWithError("no SDL window");
    return;
  }
  std::unique_ptr<Display> display(Display::Create(&backend, kW, kH, 0));
  for (auto _ : state) display->Present();
  Done(state, kW * kH);
  // The display was created on the backend, so it goes before the window does; left to scope exit
  // it would outlive the window.
  display.reset();
  backend.DestroyWindow();
}
BENCHMARK(BM_PresentSdl);

}  // namespace
}  // namespace platform
