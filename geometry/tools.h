// geometry: Vorlix, the geometry component. One class, Tools, of which Tamsu
// and Vudo each create one object at start-up (through platform activation)
// and keep for the life of the process. It holds no drawing data: plane
// geometry in single precision, a few value helpers, the remembered transform
// set-ups, and the two link arrays over the whole 16-bit index range from
// which Tamsu's element store takes its ring at every store reset.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlix {

// A 16-bit index array over -32768..32767, as the oBw/oFw variants hold it.
// Entry i lives at [i + 32768].
struct LinkArray {
  std::vector<int16_t> v = std::vector<int16_t>(65536, 0);
  int16_t& operator[](int i) {
    assert(i >= -32768 && i <= 32767);
    return v[static_cast<std::size_t>(i + 32768)];
  }
  int16_t operator[](int i) const {
    assert(i >= -32768 && i <= 32767);
    return v[static_cast<std::size_t>(i + 32768)];
  }
};

// Degrees to radians with the literal the component was built with (not full pi).
inline constexpr double DegreeFactor = 3.14159265358979 / 180;

// Tools is the interface the programs hold; the object behind it is made
// inside libvorlix.so. The destructor is defined out of line in the small
// library vorlix_interface, which every user and libvorlix.so link: so the
// type information of Tools is one object in the process, the same one that
// a run-time type check in a program and the library loaded by activation
// compare with.
class Tools {
 public:
  virtual ~Tools();

  // The list ends of the ring after InitTamsu (slots 1 to 4).
  virtual int16_t oHead() const = 0;
  virtual void set_oHead(int16_t v) = 0;
  virtual int16_t oTail() const = 0;
  virtual void set_oTail(int16_t v) = 0;

  // Direction of (X1,Y1)->(X2,Y2) in degrees, 0..360 counter-clockwise.
  virtual void Angles(float X1, float Y1, float X2, float Y2, float& Q) = 0;
  virtual void AngleC(int16_t& Clock, float& X1, float& Y1, float& X2, float& Y2, float& Q) = 0;
  // Arcs as centre, radius and start/end angle: end above start runs
  // counter-clockwise, below clockwise (angles may leave 0..360). Arc3 passes
  // through three points; Arc1 leaves the previous element tangentially (an
  // arc when R <> 0 on entry, else the segment (Ex, Ey)-(Q1, Q2)). No arc:
  // R = 0, the centre holds the first point (Arc3) or the joint (Arc1), and
  // Q1, Q2 hold the end point.
  virtual void Arc3(float X1, float Y1, float X2, float Y2, float X3, float Y3, float& E1, float& E2,
                    float& R, float& Q1, float& Q2) = 0;
  virtual void Arc1(float X3, float Y3, float& Ex, float& Ey, float& R, float& Q1, float& Q2) = 0;
  // Intersections; Ch is the count found (0, 1 or 2). On entry to LnCir and
  // CirCir Ch is a request: 1 gives only the foot of the perpendicular from
  // the centre, anything else intersects. LnCir on a line with a = b = 0
  // raises vb::Error 11 (6 when c is 0 too); CirCir leaves every output as
  // it was for concentric circles.
  virtual void LnLn(float C11, float C12, float C13, float C21, float C22, float C23, int16_t& Ch,
                    float& Ix1, float& Iy1) = 0;
  virtual void LnCir(float C11, float C12, float C13, float C21, float C22, float C23, int16_t& Ch,
                     float& Ix1, float& Iy1, float& Ix2, float& Iy2) = 0;
  virtual void CirCir(float C11, float C12, float C13, float C21, float C22, float C23, int16_t& Ch,
                      float& Ix1, float& Iy1, float& Ix2, float& Iy2) = 0;
  virtual void Swap(float& A, float& B) = 0;
  virtual void SwapI(int16_t& A, int16_t& B) = 0;
  // Orders two point numbers of a closed chain of Add points: Pt1 <= Pt2, and
  // a span from point 1 past the middle becomes the span from there to Add.
  virtual void SwapPt(int16_t Add, int16_t& Pt1, int16_t& Pt2) = 0;
  virtual void CosSin(float X1, float Y1, float X2, float Y2, float& Cs0, float& Sn0) = 0;
  // Transforms with a set-up remembered in the object (TransformRecord); each
  // keeps its own set-up, and the set-up calls leave their points unchanged.
  // Rotate: F 0 sets the centre (X1, Y1), 1 the cosine and sine (X1, Y1) as
  //   given, anything else turns (X1, Y1) in place.
  // Mirror: F 1 sets the line through (X1, Y1) and (X2, Y2), 2 the line
  //   X1 x + Y1 y = X2, anything else reflects (X1, Y1) into (X2, Y2); with no
  //   line set (or two equal points) nothing is written.
  // Depend: F 0 sets the base pair (X1, Y1) -> (X2, Y2), 1 the target pair;
  //   2 maps (X1, Y1) into (X2, Y2) with scale, turn and move, 4 turn and move
  //   only, 3 back from target to base (the inverse of 4); anything else puts
  //   the turn in degrees into X1. A fresh object maps by the identity; a
  //   base under a thousandth long gives scale 1 and no turn.
  virtual void Rotate(int16_t F, float& X1, float& Y1) = 0;
  virtual void Mirror(int16_t F, float& X1, float& Y1, float& X2, float& Y2) = 0;
  virtual void Depend(int16_t F, float& X1, float& Y1, float& X2, float& Y2) = 0;
  // Copies of the link arrays (slots 19 to 22): the caller owns the copy.
  virtual LinkArray oBw() const = 0;
  virtual LinkArray oFw() const = 0;
  // Replace a link array by a copy of `a`; an array that does not span the
  // whole 16-bit range raises vb::Error 13 (type mismatch) and changes nothing.
  virtual void set_oBw(const LinkArray& a) = 0;
  virtual void set_oFw(const LinkArray& a) = 0;
  // Rebuilds both link arrays into one ring over every index but 0; F is ignored.
  virtual void InitTamsu(int16_t& F) = 0;
  // A 16-bit index read as an unsigned count: v > 0 gives v, else v + 65536.
  virtual int32_t Cuint(int16_t v) = 0;
  // Raises vb::Error 6 (overflow) when the result does not fit 16 bits.
  virtual int16_t Reint(int32_t v) = 0;

 protected:
  Tools() = default;
  Tools(const Tools&) = default;
  Tools& operator=(const Tools&) = default;
};

}  // namespace vorlix

// The library's activation entry points (platform/activation finds them by
// name): the object is allocated and freed inside the library.
extern "C" vorlix::Tools* VorlixCreateTools();
extern "C" void VorlixDestroyTools(vorlix::Tools* p);
