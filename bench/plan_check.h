#pragma once
// Every search and filing step must be served by an index: a full scan of a catalogue-sized
// table turns a per-document cost into a per-catalogue one.

#include <QString>

namespace benchsupport {

// Runs the heading searches, the link openers, a document's save and filing, and the link,
// title-index and heading removals on the open database (all undone afterwards), then asks
// SQLite for the plan of every statement the connection has prepared. Aborts, printing the
// statement and its plan, when one scans a catalogue table. `documents` names the pools
// of the document filed. LEXORA_BENCH_PLANS=1 prints every plan.
void VerifierPlans(int documents);
// The same check over every statement the connection has prepared so far, for the queries
// of the layers above core, which a benchmark runs first. `quoi` heads the summary line.
void VerifierPlansPrepares(const QString& quoi);

// Prints the rows of the heading and link tables of the open database.
void DecrireCatalogue();

}  // namespace benchsupport
