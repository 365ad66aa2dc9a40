#pragma once
// Members for the lending desk's benchmarks, registered through the member form's own
// creation routine: common surnames and first names, so that many members share a name and
// some share name and first name; cards of 13 digits, a few held by two members (the form
// only warns) and a few members without one. Seeded: a count and a seed always give the
// same members.

#include <QString>
#include <cstdint>
#include <vector>

namespace benchsupport {

struct AdherentsSynthetiques {
  std::vector<QString> cartes;       // one card per member holding one, as typed
  std::vector<QString> noms;         // every member's name, as typed
  std::vector<QString> lignes;       // "name, first name" of members no other member shares
  std::vector<QString> homonymes;    // "name, first name" held by two members or more
  int cartesPartagees = 0;           // members whose card another member holds too
};

// Adds `n` members to the open database, one transaction per block of 1,000.
AdherentsSynthetiques GenererAdherents(int n, std::uint64_t graine);
// The members of the open database: `n` generated first when it has none.
AdherentsSynthetiques AdherentsDuCatalogue(int n, std::uint64_t graine);

}  // namespace benchsupport
