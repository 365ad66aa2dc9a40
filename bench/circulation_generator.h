#pragma once
// The lending desk's history on a synthetic catalogue: its members (registered by the member
// generator when none are there yet), current loans, loan history, reservation queues and the statistics rows a few years of
// lending leave. Seeded, so a catalogue size and a seed always give the same history.

#include <QString>
#include <cstdint>
#include <vector>

#include "members_generator.h"

namespace benchsupport {

struct HistoriqueCirculation {
  int adherents = 0;
  int pretsEnCours = 0;
  int lignesHistorique = 0;
  int reservations = 0;
  AdherentsSynthetiques membres;         // cards and "name, first name" lines
  std::vector<QString> codesDisponibles;  // bar codes of documents on the shelf
};

// Registers `adherents` members when the catalogue has none (homonyms, cards), then adds the
// circulation history over its `documents` documents in one transaction.
HistoriqueCirculation GenererCirculation(int documents, int adherents, std::uint64_t graine);

}  // namespace benchsupport
