#pragma once
// The desk's writes in raw SQLite, for the side-by-side benchmarks of the loan, the return
// and the reservation: the statements the program runs for them (BEGIN IMMEDIATE, the reads
// the decision rests on, the writes of the same rows, COMMIT), prepared once on the
// program's connection, with nothing shown. The entry is looked up by bar code as at the
// desk; the counters of `statistiques` move as the program moves them.

#include <sqlite3.h>

#include <QString>
#include <memory>

namespace benchsupport {

class GuichetBrut {
 public:
  GuichetBrut();
  ~GuichetBrut();
  GuichetBrut(const GuichetBrut&) = delete;
  GuichetBrut& operator=(const GuichetBrut&) = delete;

  // Lends the document of bar code `code` to `membre` for `duree` days; false when refused
  // (no such member, document not available).
  bool preter(const QString& code, long long membre, int duree);
  // Takes the document of bar code `code` back (a code no member card has); false when it is
  // not on loan.
  bool rendre(const QString& code);
  // Puts `membre` at the end of `document`'s queue; false when refused.
  bool reserver(long long document, long long membre);
  // Takes `membre` out of `document`'s queue; false when not in it.
  bool annuler(long long document, long long membre);

 private:
  struct Requetes;
  std::unique_ptr<Requetes> r_;
};

}  // namespace benchsupport
