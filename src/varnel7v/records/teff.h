// Record `teff`: effective temperature and surface gravity.
#pragma once

namespace varnel7v {

struct TeffRecord {
  double teff = 0.0;  // K
  double grav = 0.0;  // cm/s2
  double glog = 0.0;  // log10 grav
};

inline TeffRecord teff;

}  // namespace varnel7v
