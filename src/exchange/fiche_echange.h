#pragma once
// The exchange record: 1,170 Windows-1252 bytes per document, each field at a fixed
// offset, blank-padded or cut in bytes. Encoding and decoding are pure (bytes to field
// values and back, no database), and so is the walk over an exchange file's record slots.

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "platform/files/cp1252.h"

namespace exchange {

inline constexpr int kLongueurFiche = 1170;

// The values one record carries, as the `Livre` columns hold them. On writing, a Null
// column is an empty text and a Null date an invalid one; split columns are given in their
// parts. On reading, the parts are cut at their fixed positions.
struct ChampsEchange {
  QString codbarre, ISBN;
  QString titre, ExtTitre, Ext2_Titre;  // 60 + 60 + 60
  QString Stitre1, Stitre2;
  std::array<QString, 5> auteurs, roles;
  QString Mention, Mention_2;  // 1 + 1
  QString annee, Ext_annee;    // 4 + 5
  QString lieu, editeur, Lieu2, Editeur2;
  QString Cote, Ext_Cote2;  // 3 + 5
  QString CoteNo3, numcollec, Collection, Dewey, codegenre, illustrat;
  std::array<QString, 4> matieres;
  QString Notes;
  QDateTime DateAcquis;  // invalid: Null
  QString PrixLivre;
  QString NBREPAGES, Ext_Nbpage;  // 4 + 10
  QString frmat, Lieustock, DureeMaxPret, Observation, Vitesse, support, Section, Inventaire;
};

// The record of `c`: every field encoded in Windows-1252 then padded or cut to its width in
// bytes, split fields part by part, the date as three raw codes (day, month, two-digit year;
// blanks when Null), and NUL bytes in the reserved tail. A letter the code page lacks is
// written as its base letter, "?" only when it has none
// (platform::files::toCp1252BaseLetters); what was replaced is added to `remplaces`, and the
// fields where a character became "?" (named by their `Livre` column) to `champsPerdus`.
QByteArray CoderFicheEchange(const ChampsEchange& c, platform::files::Cp1252Replacements* remplaces = nullptr,
                             QStringList* champsPerdus = nullptr);

// The field values of a record (at most 1,170 bytes are read; a shorter one reads as if
// padded with blanks), as imported text: a NUL reads as a blank, the other control
// characters and the invisible ones are dropped (core::TexteImporte). Author 1 blank gives
// "A", section blank "A", the Dewey number loses its points and inner blanks. The
// acquisition date: blank or 00/00/00 gives `maintenant`; otherwise day, month and year from
// the three codes, the year in the hundred years ending with maintenant's; a date that does
// not exist gives Null. Never fails.
ChampsEchange DecoderFicheEchange(QByteArrayView fiche, const QDateTime& maintenant);

// True when the record's title field is blank as the import reads it: NULs count as blanks,
// tabs, line ends, no-break spaces and the other controls as nothing.
bool TitreVide(QByteArrayView fiche);

// ---- Walking the record slots of an exchange file.

enum class ArretEchange {
  Fin,                  // every record read
  TitreVide,            // a record after the first has a blank title
  FinsDeLigne,          // the first record is not followed by the line ends ticked: none was read
  FinDeLigneManquante,  // with CR or LF ticked, a later record (not the last) without them
  PartieFinale,         // bytes after the last record, too few for one
  ErreurLecture,        // the file could not be read
  Refus,                // the caller refused a record (a database error)
};

struct BilanEchange {
  ArretEchange arret = ArretEchange::Fin;
  std::int64_t enregistrement = -1;  // the record (from 0) where the run stopped
  std::int64_t octet = 0;            // its byte position, counting from 1
  std::int64_t octetsRestants = 0;   // PartieFinale: the bytes left unread
  std::int64_t lus = 0;              // records handed to the caller
  bool crLu = false, lfLu = false;   // FinsDeLigne: the line ends that follow the first record
  QString erreur;                    // ErreurLecture: the system's message
};

// Reads `longueur` bytes at 0-based `position`, locking `verrou` bytes; false on error.
using LecteurOctets = std::function<bool(std::int64_t position, std::int64_t longueur, std::int64_t verrou,
                                         QByteArray& out, QString& erreur)>;
// Called with each record to import, its index and its byte position from 1; false stops
// the run (ArretEchange::Refus).
using ReceveurFiche = std::function<bool(std::int64_t enregistrement, std::int64_t octet, const QByteArray& fiche)>;

// The slot length: 1,170 plus one byte for each of CR and LF.
int LongueurEmplacement(bool cr, bool lf);

// Slot i starts at byte 1 + L × i, after a UTF-8 byte-order mark when the file starts with
// one. Before any record is handed over, the bytes after the first record are looked at: a CR
// or LF there that is not ticked, or a ticked one that is not there, stops the run
// (FinsDeLigne), since every later record would be read a little further off. A blank title
// skips record 0 and stops the run at any later record. With CR or LF ticked each slot but
// the last must end with them. A final slot of at least 1,170 bytes is read even without its
// line end; fewer bytes stop the run as a trailing part.
BilanEchange LireFichierEchange(std::int64_t taille, bool cr, bool lf, const LecteurOctets& lire,
                                const ReceveurFiche& recevoir);

}  // namespace exchange
