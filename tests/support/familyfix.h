// Family records for the fixture families of the tests, made through the store's own record
// and chain procedures.
#pragma once

namespace kvtest {

// Allocates a family record of two partners (0 for none) married on the date, and links it
// into both partners' family chains; the family file open for writing. Returns the stored
// record number.
int addFamily(int partner1, int partner2, int year, int md = 601);

} // namespace kvtest
