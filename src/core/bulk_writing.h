#pragma once
// A batch's transaction (an import run, a rebuild step), with the upkeep of derived
// structures put off to its end.
//
// Row by row, triggers keep the word index of the title keys in step with each insert into
// `cllti`. For a batch that is the dearest way: each statement that touches the full-text
// table makes it write its pending terms out as a new segment. Asked to, the batch sets the
// triggers aside inside its transaction; commit() brings the word index up to date in one
// pass, puts the triggers back, their text unchanged, and commits. A batch that does not
// commit takes everything back, triggers included. (A table's own indexes stay here; a
// rebuild step's document pass sets aside those of the link table it refills itself.)
//
// Begun inside another transaction, the batch is a savepoint of it and works the same, only
// much slower: SQLite then copies every page the batch touches into the savepoint's journal,
// and each savepoint released inside the batch (a new heading's guard) walks that journal.

#include <QStringList>
#include <optional>

#include "core/settings.h"
#include "platform/db/transaction.h"

namespace core {

class EcritureEnBloc {
 public:
  EcritureEnBloc();
  EcritureEnBloc(const EcritureEnBloc&) = delete;
  EcritureEnBloc& operator=(const EcritureEnBloc&) = delete;

  enum class Portee {
    Ajouts,  // the batch only adds rows to `cllti`
    Tout,    // the batch may empty and refill `cllti`: the word index is made again whole
  };
  // The word index of the title keys (`cllti_mots`, `cllti_alphabet`), made at the end.
  void differerIndexMots(Portee portee);
  // The batch's numbers taken in one block (see BlocNumeros), its counters stored at commit.
  void numerosEnBloc();
  // A batch committed whole or not at all: the guards inside it take no savepoint (see
  // Transaction::keepWhole).
  void entiere() { t_.keepWhole(); }
  void commit();

 private:
  platform::db::Transaction t_;
  QStringList declencheurs_;   // the word index's triggers, as stored
  bool mots_ = false;
  Portee portee_ = Portee::Ajouts;
  long long dernier_ = 0;      // the last title-index row before the batch
  std::optional<BlocNumeros> numeros_;
};

}  // namespace core
