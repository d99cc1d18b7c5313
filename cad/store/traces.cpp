// cad/store: the grading traces; the record layouts are in traces.h.
#include "cad/store/traces.h"

#include <cmath>
#include <cstring>
#include <string>

#include "cad/program.h"
#include "cad/store/element_store.h"
#include "common/vb_error.h"
#include "platform/paths.h"

namespace tamsu::store {

namespace {

template <class T>
void Put(std::string& out, T v) {
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));  // little-endian on every host we build for
  out.append(b, sizeof(T));
}

template <class T>
T Take(const std::string& in, size_t at) {
  T v{};
  if (at + sizeof(T) <= in.size()) std::memcpy(&v, in.data() + at, sizeof(T));
  return v;
}

int64_t Offset(int32_t record, int length) { return static_cast<int64_t>(record - 1) * length; }

struct DebugRecord {
  int16_t command = 0;
  int16_t number = 0;
};

// A record past the end of the file reads as zeros, as Get does.
DebugRecord ReadDebug(const GradeTraces& t, int32_t record) {
  const std::string b = t.DebugFile.ReadAt(Offset(record, kDebugRecordLength), kDebugRecordLength);
  return {Take<int16_t>(b, 0), Take<int16_t>(b, 2)};
}

vb::FileHandle OpenTrace(std::string_view path, vb::FileHandle::Open how) {
  return vb::FileHandle(platform::HostPath(path), how);
}

}  // namespace

void TraceDebugNumber(Program& p, int16_t& n) {
  GradeTraces& t = p.traces;
  if (n == 0 || p.command.ReplayState[0] == 0 || !t.DebugFile.IsOpen()) return;
  const int16_t k = p.layers.LayerCommandCount[p.layers.CurrentLayer];
  if (t.GradeTraceMode == 2) {
    t.DebugRecordNumber += 1;
    std::string b;
    Put(b, k);
    Put(b, n);
    t.DebugFile.WriteAt(Offset(t.DebugRecordNumber, kDebugRecordLength), b);
    return;
  }
  if (t.GradeTraceMode != 3) return;
  t.DebugRecordNumber += 1;
  DebugRecord r = ReadDebug(t, t.DebugRecordNumber);
  if (t.TraceMismatchFound != 0) return;
  if (k == r.command) {
    if (n != r.number) {
      t.TraceMismatchCommand = k;
      t.TraceMismatchFound = n;
      t.TraceMismatchExpected = r.number;
    }
  } else if (k > r.command) {  // the trace is behind the replay
    t.TraceMismatchCommand = r.command;
    t.TraceMismatchFound = -1;
    t.TraceMismatchExpected = r.command;
    for (int i = 0; i < kTraceSearchLimit && k > r.command; ++i) {
      t.DebugRecordNumber += 1;
      r = ReadDebug(t, t.DebugRecordNumber);
    }
  } else {  // the trace is ahead of the replay
    t.TraceMismatchFound = -2;
    t.TraceMismatchCommand = k;
    t.TraceMismatchExpected = r.command;
    for (int i = 0; i < kTraceSearchLimit && k < r.command && t.DebugRecordNumber > 1; ++i) {
      t.DebugRecordNumber -= 1;
      r = ReadDebug(t, t.DebugRecordNumber);
    }
  }
}

void TraceObjectVertices(Program& p, int16_t h) {
  if (h == 0) return;
  const ElementStore& s = p.store;
  const int16_t s4 = ServiceElement(s, h, 4);
  const int16_t end = ObjectEnd(s, h);
  if (end == s4) return;
  for (int16_t e = s.ElemNext[s4];; e = s.ElemNext[e]) {
    int16_t n = s.ElemNumber[e];
    TraceDebugNumber(p, n);
    if (e == end) break;
  }
}

void TraceRecomposePoint(Program& p, float& x, float& y, int16_t& a, int16_t& b, int32_t& c) {
  GradeTraces& t = p.traces;
  if (p.command.ReplayState[0] == 0 || !t.RecomposeFile.IsOpen()) return;
  if (t.RecomposeMode == 2) {
    t.RecomposeRecordNumber += 1;
    std::string r;
    Put(r, x);
    Put(r, y);
    Put(r, a);
    Put(r, b);
    Put(r, c);
    t.RecomposeFile.WriteAt(Offset(t.RecomposeRecordNumber, kRecomposeRecordLength), r);
  } else if (t.RecomposeMode == 3) {
    t.RecomposeRecordNumber += 1;
    const std::string r =
        t.RecomposeFile.ReadAt(Offset(t.RecomposeRecordNumber, kRecomposeRecordLength), kRecomposeRecordLength);
    if (r.size() < static_cast<size_t>(kRecomposeRecordLength)) return;  // never recorded: keep what was computed
    const float rx = Take<float>(r, 0), ry = Take<float>(r, 4);
    // No computation records a value that is not a number or infinite: such
    // a record is damaged, and taking it would spread into every point after.
    if (!std::isfinite(rx) || !std::isfinite(ry))
      vb::Raise(vb::kErrTypeMismatch, "ReCompose.fil: record " + std::to_string(t.RecomposeRecordNumber) +
                                          " is damaged (a value is not a number)");
    x = rx;
    y = ry;
    a = Take<int16_t>(r, 8);
    b = Take<int16_t>(r, 10);
    c = Take<int32_t>(r, 12);
  }
}

void BeginDebugRecording(Program& p) {
  GradeTraces& t = p.traces;
  t.GradeTraceMode = 2;
  t.DebugRecordNumber = 0;
  t.DebugFile = OpenTrace(kDebugTracePath, vb::FileHandle::Open::Write);
}

void EndDebugRecording(Program& p, int16_t boxValue) {
  GradeTraces& t = p.traces;
  t.DebugFile.Close();
  t.GradeTraceMode = boxValue;
}

void BeginDebugCompare(Program& p) {
  GradeTraces& t = p.traces;
  t.GradeTraceMode = 3;
  t.DebugRecordNumber = 0;
  t.TraceMismatchCommand = 0;
  t.TraceMismatchFound = 0;
  t.DebugFile = OpenTrace(kDebugTracePath, vb::FileHandle::Open::ReadWrite);
}

void EndDebugCompare(Program& p) {
  GradeTraces& t = p.traces;
  t.DebugFile.Close();
  t.GradeTraceMode = 1;
}

void BeginRecomposeRecording(Program& p) {
  GradeTraces& t = p.traces;
  t.RecomposeMode = 2;
  t.RecomposeRecordNumber = 0;
  t.RecomposeFile = OpenTrace(kRecomposeTracePath, vb::FileHandle::Open::Write);
}

void EndRecomposeRecording(Program& p, int16_t boxValue) {
  GradeTraces& t = p.traces;
  t.RecomposeFile.Close();
  t.RecomposeMode = boxValue;
}

void BeginRecomposeReadBack(Program& p) {
  GradeTraces& t = p.traces;
  if (t.RecomposeMode != 1) return;
  t.RecomposeMode = 3;
  t.RecomposeRecordNumber = 0;
  t.RecomposeFile = OpenTrace(kRecomposeTracePath, vb::FileHandle::Open::ReadWrite);
}

void EndRecomposeReadBack(Program& p) {
  GradeTraces& t = p.traces;
  if (t.RecomposeMode != 3) return;
  t.RecomposeFile.Close();
  t.RecomposeMode = 1;
}

}  // namespace tamsu::store
