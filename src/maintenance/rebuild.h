#pragma once
// The index rebuild: twelve steps, each emptying derived tables and filing every document
// again under one kind of heading, with the see-references of authors and subjects kept
// through "SavRenv.dat". Each step is one transaction: a step that fails is rolled back
// and reported, and the steps before it stay done.

#include <QString>
#include <functional>

namespace maintenance {

class Lxrecons;

enum class EtapeReconstruction {
  Titres = 1,
  Auteurs,
  Editeurs,
  Collections,
  Matieres,
  Genres,
  DeweyLivre,
  DeweyAudiovisuel,
  Localisations,
  Origines,
  Prets,
  Reservations,
};
inline constexpr int kNbEtapesReconstruction = 12;

// The captions of the rebuild's twelve check boxes, in their order (Ch_Titre ... Ch_Résa),
// French then English (UTF-8): the repair names the steps it asks for by them.
struct LegendeEtape {
  const char* francais;
  const char* anglais;
};
inline constexpr LegendeEtape kLegendesReconstruction[kNbEtapesReconstruction] = {
    {"Titre", "Title"},
    {"Auteur", "Author"},
    {"Editeur", "Publisher"},
    {"Collection", "Collection"},
    {"Matière - Sujet", "Subject"},
    {"Classement", "Classification"},
    {"Clt par Dewey Livre", "Cln par Book Dewey"},
    {"Clt par Dewey Audio.", "Cln par Audiov. Dewey"},
    {"Localisation", "Stock Place"},
    {"Appartenance", "Owner"},
    {"Prêts", "Take out"},
    {"Réservation", "Reservation"},
};

// Where a step shows its progress: the step's value on the first gauge, then the range and
// the value of the second one (rows deleted, then documents read).
struct JaugesReconstruction {
  std::function<void(int)> etape;
  std::function<void(long long max)> plage;
  std::function<void(long long n)> valeur;
};

// Called with the step and each document number before the document is filed; tests use it
// to make a step fail part-way.
inline std::function<void(EtapeReconstruction, long long noLivre)> CrochetReconstruction;

// Whether a step's document pass sets aside the indexes of the table it refills and makes
// them again after the pass (the default); tests turn it off to compare with the indexes kept
// row by row.
inline bool IndexesMisDeCote = true;

// While one is alive, the steps keep each document's two link sort keys with the title and
// first author they were made from, and a later step makes them again only when those texts
// have changed since. A run of several steps holds one; a step on its own needs none.
class MemoireTris {
 public:
  MemoireTris();
  ~MemoireTris();
  MemoireTris(const MemoireTris&) = delete;
  MemoireTris& operator=(const MemoireTris&) = delete;

 private:
  bool possede_;  // false inside another one, which keeps the keys
};

// How a step ended.
enum class IssueEtape {
  Faite,
  Refusee,  // the user declined the see-reference question: nothing was changed
};

// The value the first gauge takes when the step starts.
int ValeurGauge1(EtapeReconstruction e);

// Runs one step in its own transaction. An error rolls the step back and is raised.
IssueEtape ReconstruireEtape(EtapeReconstruction e, const JaugesReconstruction& jauges = {});

// The settings screen's OK: every ticked step in order, each box unticked once its step is
// done. The first step that fails is reported and ends the rebuild; the earlier steps stay.
void ReconstruireIndex(Lxrecons& w);

// Whether the catalogue's stored keys were made by an older comparison key: the database's
// user_version is below core::kVersionCles.
bool ClesAnciennes();

// Makes every stored comparison key again with the present routine, in one transaction: the
// heading and member keys from their texts, the title index as its rebuild step does, and the
// sort columns of the link rows from their documents; nothing else changes. The first gauge
// shows the phase (1 to 3), the second its progress. Returns false, having changed nothing,
// when the keys are current, which is read again once the write lock is held: a second copy
// opening the same older catalogue waits for the first and then finds nothing to do.
bool MettreAJourCles(const JaugesReconstruction& jauges = {});

// The start-up's work on an older catalogue: MettreAJourCles under the progress window,
// waiting while another copy holds the write lock.
void MettreAJourClesAuDemarrage();

// The path of the work file in the data directory.
QString CheminSauvRenvois();

}  // namespace maintenance
