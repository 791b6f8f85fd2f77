#include "model/options.h"

#include "tessel/base/archive.h"

GameOptions g_options;
uint8_t g_skipSplash = 0;

namespace {

OptionsMuteHook g_muteHook = nullptr;

// One pass over the record's elements in stored order, shared by the writer
// and the reader so that both issue the same typed archive calls. Older
// versions lack some elements and carry a few of their own; the writer always
// passes the current version and so takes every newest branch.
template <class Io>
void TransferElements(Io& io, GameOptions& o, int v) {
  io.Flag(o.ensurePureLogic);
  io.Flag(o.keepNumberPadOpen);
  io.Flag(o.symmetry[0]);
  if (v >= 13) {
    io.Flag(o.symmetry[1]);
    io.Flag(o.symmetry[2]);
    io.Flag(o.symmetry[3]);
  } else {
    o.symmetry[1] = o.symmetry[2] = o.symmetry[3] = 0;
  }
  if (v == 13) io.SkipByte();
  io.Flag(o.highlightMistakes);
  if (v <= 9) io.SkipByte();
  io.Flag(o.soundOn);
  io.Flag(o.numbersOverHighlights);
  io.Flag(o.autoPencil);
  io.Flag(o.autoPencilRemove);
  io.Flag(o.stickyPencil);
  if (v >= 19) {
    io.Flag(o.pencilHintSolves);
  } else {
    o.pencilHintSolves = 0;
  }
  if (v >= 18) {
    io.Flag(o.autoComplete);
  } else {
    o.autoComplete = 0;
  }
  if (v >= 27) {
    io.Flag(o.glMode);
  } else {
    o.glMode = 0;
  }
  io.Flag(o.blackout);
  if (v >= 9) {
    io.Flag(o.scramble);
  } else {
    o.scramble = 0;
  }
  if (v >= 26) io.Flag(o.screenshotOnHelp);

  // Before version 23 the three spare and style words were 16-bit.
  const bool wide = v >= 23;
  io.Word(o.spareValue1, wide);
  if (v >= 28) {
    io.Word(o.digitColour, true);
    io.Word(o.pencilColour, true);
  }
  io.Word(o.spareValue2, wide);
  io.Word(o.boardStyle, wide);

  io.Flag(o.tintRegions);
  io.Flag(o.showSplash);
  if (v >= 11) {
    io.Flag(o.highlightIncorrect);
  } else {
    o.highlightIncorrect = 1;
  }
  if (v >= 24) {
    io.Flag(o.saveNameIsSeed);
  } else {
    o.saveNameIsSeed = 1;
  }
  if (v >= 25) {
    io.Flag(o.showStatsAfterGeneration);
  } else {
    o.showStatsAfterGeneration = 1;
  }

  if (v >= 20) {
    for (int16_t& n : o.extremeMin) io.Count(n);
    for (int16_t& n : o.extremeMax) io.Count(n);
  } else if (v >= 12) {
    // A shorter list of minimums only, behind four counts that are dropped.
    int16_t dropped = 0;
    for (int i = 0; i < 4; ++i) io.Count(dropped);
    io.Count(o.extremeMin[0]);               // Triples
    io.Count(o.extremeMin[1]);               // Quads+
    io.Count(o.extremeMin[2]);               // X-Wings
    if (v >= 16) io.Count(o.extremeMin[3]);  // XY-Wings
    io.Count(o.extremeMin[4]);               // Swordfish
    if (v >= 15) io.Count(o.extremeMin[5]);  // Jellyfish
    if (v >= 17) io.Count(o.extremeMin[6]);  // Colours
  }

  if (v >= 22) {
    io.Flag(o.showHintKinds[0]);
    io.Flag(o.showHintKinds[1]);
  }
  if (v >= 21) {
    for (int i = 2; i < GameOptions::kHintKinds; ++i) io.Flag(o.showHintKinds[i]);
  }
}

class Writer {
 public:
  explicit Writer(CTsArchive& archive) : archive_(archive) {}
  void Flag(uint8_t& b) { archive_.WriteByte(&b); }
  void SkipByte() {}
  void Count(int16_t& n) { archive_.WriteInt16(&n); }
  void Word(int32_t& w, bool) { archive_.WriteDword(&w); }

 private:
  CTsArchive& archive_;
};

class Reader {
 public:
  explicit Reader(CTsArchive& archive) : archive_(archive) {}
  void Flag(uint8_t& b) { archive_.ReadByte(&b); }
  void SkipByte() {
    uint8_t ignored = 0;
    archive_.ReadByte(&ignored);
  }
  void Count(int16_t& n) { archive_.ReadInt16(&n); }
  void Word(int32_t& w, bool wide) {
    if (wide) {
      archive_.ReadDword(&w);
      return;
    }
    int16_t narrow = 0;
    archive_.ReadInt16(&narrow);
    w = narrow;
  }

 private:
  CTsArchive& archive_;
};

bool IsFlag(uint8_t b) {
  return b <= 1;
}

// What the game relies on: flags are 0 or 1, at most one symmetry, and eXtreme
// counts within the dialog's range with each minimum at or below its maximum
// (else the generator can never accept a board). The tile index is checked by
// the board against its strip, which only the board knows.
bool IsSound(const GameOptions& o) {
  const uint8_t flags[] = {o.ensurePureLogic,
                           o.keepNumberPadOpen,
                           o.highlightIncorrect,
                           o.highlightMistakes,
                           o.numbersOverHighlights,
                           o.saveNameIsSeed,
                           o.showStatsAfterGeneration,
                           o.autoPencil,
                           o.autoPencilRemove,
                           o.soundOn,
                           o.stickyPencil,
                           o.pencilHintSolves,
                           o.autoComplete,
                           o.glMode,
                           o.blackout,
                           o.scramble,
                           o.tintRegions,
                           o.showSplash,
                           o.screenshotOnHelp};
  for (uint8_t f : flags) {
    if (!IsFlag(f)) return false;
  }
  int symmetries = 0;
  for (uint8_t s : o.symmetry) {
    if (!IsFlag(s)) return false;
    symmetries += s;
  }
  if (symmetries > 1) return false;
  for (uint8_t k : o.showHintKinds) {
    if (!IsFlag(k)) return false;
  }
  for (int i = 0; i < GameOptions::kExtremeKinds; ++i) {
    const int16_t lo = o.extremeMin[i];
    const int16_t hi = o.extremeMax[i];
    if (lo < 0 || hi > GameOptions::kExtremeCountLimit || lo > hi) return false;
  }
  return true;
}

}  // namespace

GameOptions::GameOptions()
    : ensurePureLogic(1),
      keepNumberPadOpen(0),
      symmetry{1, 0, 0, 0},
      highlightIncorrect(1),
      highlightMistakes(1),
      numbersOverHighlights(1),
      saveNameIsSeed(1),
      showStatsAfterGeneration(1),
      autoPencil(0),
      autoPencilRemove(0),
      soundOn(1),
      stickyPencil(0),
      pencilHintSolves(0),
      autoComplete(0),
      glMode(0),
      blackout(0),
      scramble(0),
      spareValue1(0),
      digitColour(0xFF0000),
      pencilColour(0xFF3200),
      spareValue2(0),
      boardStyle(0),
      tintRegions(0),
      showSplash(1),
      screenshotOnHelp(0),
      extremeMin{0, 0, 0, 1, 0, 0, 1},
      extremeMax{9, 9, 9, 9, 9, 9, 9},
      showHintKinds{1, 1, 1, 1, 1, 1, 1, 1, 1} {}

bool GameOptions::Serialize(CTsArchive& archive) {
  if (!archive.IsLoading()) {
    int16_t version = kVersion;
    archive.WriteInt16(&version);
    Writer writer(archive);
    TransferElements(writer, *this, kVersion);
    return !archive.HasOverrun();
  }

  int16_t version = 0;
  archive.ReadInt16(&version);
  if (version < kOldestVersion || version > kVersion) return false;

  // Read into a copy so that a record that fails part-way changes nothing.
  GameOptions read = *this;
  // Versions before 26 do not store it, and it must not survive a load.
  read.screenshotOnHelp = 0;
  Reader reader(archive);
  TransferElements(reader, read, version);
  if (archive.HasOverrun() || !IsSound(read)) return false;

  *this = read;
  if (g_muteHook != nullptr) g_muteHook(soundOn == 0);
  g_skipSplash = showSplash == 0 ? 1 : 0;
  return true;
}

void SetOptionsMuteHook(OptionsMuteHook hook) {
  g_muteHook = hook;
}
