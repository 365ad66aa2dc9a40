#pragma once
// The single settings row and the copies of it that the rest of the program reads.

#include <QHash>
#include <QString>
#include <QVariant>

namespace core {

// Copies of the settings row (kept current by the screens that change a setting).
inline int Nbrechcar = 0;  // key characters after which search values auto-complete
inline double VersionDonnees = 0;
inline QString Modulbib1;  // "1": ask the password at every start
inline QString Reseau;
inline QString Langue;  // edition code: "1", "2" French; "3", "4" English
inline QString Cote_auto;
inline QString DureePret1;  // default loan duration in days
inline QString Nbzeraut;    // width to which typed bar codes and numbers get leading zeros
inline long long CompteurLivres = 0;
inline long long CompteurAuteurs = 0;
inline long long CompteurGenres = 0;
inline long long CompteurLocalisations = 0;
inline long long NbSupports = 0;
inline long long CompteurDewey = 0;
inline long long CompteurDeweyD = 0;
inline long long CompteurAdherents = 0;
// The in-memory counters a document's filing can move (documents, places, the Dewey entries
// of both tables, class codes), as they were when this was made. A write rolled back puts
// them back with restaurer(), so they follow the rows again.
struct CompteursEnMemoire {
  long long livres = CompteurLivres, lieux = CompteurLocalisations, dewey = CompteurDewey, deweyD = CompteurDeweyD,
            genres = CompteurGenres;
  void restaurer() const {
    CompteurLivres = livres;
    CompteurLocalisations = lieux;
    CompteurDewey = dewey;
    CompteurDeweyD = deweyD;
    CompteurGenres = genres;
  }
};
inline QString Modulbib2;  // "1": Dewey numbers typed and shown as typed
inline QString Modulbib3;  // "1": Dewey numbers with a point after the third character

// Title of the program's message boxes, set by the product titles of the edition.
inline QString TitreMessages;
// Data directory: the current directory and a separator; prefix of every data file but the
// database (free texts, work files, exports).
inline QString RepertoireDonnees;

// True in the French editions.
bool Francais();
// The French or the English text, by the edition code.
QString FrEn(const QString& fr, const QString& en);

// Reads the row into the copies. Error 3021 when the table is empty.
void LireParametres();
// Adds the row with its defaults; the edition code is taken from Langue.
void CreerParametres();

// Next internal number of a settings counter (`live`, `no_auteur`, `Dewey`, ...): the
// counter plus one, written back at once. Must run inside the transaction that inserts the
// row the number keys, so a failure takes back both; counters only ever go up. Under an open
// BlocNumeros the counter is read once and counts on in memory.
long long PrendreNumero(const QString& counter);

// The numbers of a batch (an import run) taken in one block: while it is open, PrendreNumero
// reads each counter at its first use and counts on in memory, and ecrire() stores each
// counter it moved, once, before the batch's transaction commits. Opened inside that write
// transaction, which holds the write lock from the first read to the commit, so no other
// copy of the program can take the same numbers; a rollback takes the counters back with the
// rows that used them, and nothing is written for a block that is not written out. One block
// at a time.
class BlocNumeros {
 public:
  BlocNumeros();
  ~BlocNumeros();
  BlocNumeros(const BlocNumeros&) = delete;
  BlocNumeros& operator=(const BlocNumeros&) = delete;
  void ecrire();

 private:
  friend long long PrendreNumero(const QString& counter);
  friend void EcrireParametre(const QString& field, const QVariant& value);
  int profondeur_;  // the transaction depth it was opened at
  QHash<int, long long> derniers_;  // the last number taken, by column of the settings row
};

// Writes one field of the settings row.
void EcrireParametre(const QString& field, const QVariant& value);

// A count of the settings row (`No_codegenre`, `nb_support`) as the file holds it now, not as
// this copy read it at start-up: another copy may have created or deleted codes since. Read
// inside the write transaction that stores the new count.
long long CompteStocke(const QString& field);

}  // namespace core
