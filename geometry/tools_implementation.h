// geometry: the object behind Vorlix's Tools interface, built into
// libvorlix.so. The programs reach it through activation only; the geometry
// tests and the benchmarks, which link the library, make one directly.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/tools.h"

namespace vorlix {

class ToolsImplementation final : public Tools {
 public:
  int16_t oHead() const override;
  void set_oHead(int16_t v) override;
  int16_t oTail() const override;
  void set_oTail(int16_t v) override;
  void Angles(float X1, float Y1, float X2, float Y2, float& Q) override;
  void AngleC(int16_t& Clock, float& X1, float& Y1, float& X2, float& Y2, float& Q) override;
  void Arc3(float X1, float Y1, float X2, float Y2, float X3, float Y3, float& E1, float& E2, float& R,
            float& Q1, float& Q2) override;
  void Arc1(float X3, float Y3, float& Ex, float& Ey, float& R, float& Q1, float& Q2) override;
  void LnLn(float C11, float C12, float C13, float C21, float C22, float C23, int16_t& Ch, float& Ix1,
            float& Iy1) override;
  void LnCir(float C11, float C12, float C13, float C21, float C22, float C23, int16_t& Ch, float& Ix1,
             float& Iy1, float& Ix2, float& Iy2) override;
  void CirCir(float C11, float C12, float C13, float C21, float C22, float C23, int16_t& Ch, float& Ix1,
              float& Iy1, float& Ix2, float& Iy2) override;
  void Swap(float& A, float& B) override;
  void SwapI(int16_t& A, int16_t& B) override;
  void SwapPt(int16_t Add, int16_t& Pt1, int16_t& Pt2) override;
  void CosSin(float X1, float Y1, float X2, float Y2, float& Cs0, float& Sn0) override;
  void Rotate(int16_t F, float& X1, float& Y1) override;
  void Mirror(int16_t F, float& X1, float& Y1, float& X2, float& Y2) override;
  void Depend(int16_t F, float& X1, float& Y1, float& X2, float& Y2) override;
  LinkArray oBw() const override;
  LinkArray oFw() const override;
  void set_oBw(const LinkArray& a) override;
  void set_oFw(const LinkArray& a) override;
  void InitTamsu(int16_t& F) override;
  int32_t Cuint(int16_t v) override;
  int16_t Reint(int32_t v) override;

 private:
  int16_t head_ = 0;
  int16_t tail_ = 0;
  LinkArray bw_;                           // entry i: the index after i in the ring
  LinkArray fw_;                           // entry i: the index before i
  std::array<float, 21> T_{};              // TransformRecord T1..T20 (T_[0] unused)
};

}  // namespace vorlix
