#pragma once
// The lending desk's history on a synthetic catalogue: members (when none are there yet),
// current loans, loan history, reservation queues and the statistics rows a few years of
// lending leave. Seeded, so a catalogue size and a seed always give the same history.

#include <QString>
#include <cstdint>
#include <vector>

namespace benchsupport {

struct HistoriqueCirculation {
  int adherents = 0;
  int pretsEnCours = 0;
  int lignesHistorique = 0;
  int reservations = 0;
  std::vector<QString> cartes;          // every member's card, by member number - 1
  std::vector<QString> nomsUniques;     // names held by one member only, as typed
  std::vector<QString> codesDisponibles;  // bar codes of documents on the shelf
};

// Adds `adherents` members when the catalogue has none (with homonyms and cards), then the
// circulation history over its `documents` documents, all in one transaction.
HistoriqueCirculation GenererCirculation(int documents, int adherents, std::uint64_t graine);

}  // namespace benchsupport
