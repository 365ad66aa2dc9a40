#pragma once
// The UNIMARC reader: ISO 2709 records cut out of a file read in 100-byte blocks, their
// directory and subfields, the fields kept, and their text converted: ISO 5426 to Windows
// text, or UTF-8, record by record. Pure: bytes in, field values out, no database.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "exchange/fiche_echange.h"

namespace exchange {

inline constexpr char kFinNotice = 29;
inline constexpr char kFinChamp = 30;
inline constexpr char kSousChamp = 31;
inline constexpr int kMaxEntrees = 200;
inline constexpr int kMaxAuteurs = 20;
inline constexpr int kMaxMatieres = 50;
// The longest record, terminator included, the leader's five digits can announce: a longer
// one is skipped.
inline constexpr int kMaxNotice = 99999;

// The fields one record keeps, raw (ISO 5426 or UTF-8 bytes, as `unicode` says).
struct NoticeUnimarc {
  // The record's text is UTF-8: its field 100 declares Unicode, or it is valid UTF-8 with at
  // least one multi-byte character (ISO 5426 diacritics never are: a mark byte before a plain
  // letter is no UTF-8 sequence).
  bool unicode = false;
  std::array<QByteArray, 6> titres;  // parts 1 to 5
  std::vector<QByteArray> auteurs;   // each prefixed with its role code and "/"
  std::vector<QByteArray> matieres;
  QByteArray isbn, prix, edition, lieu, editeur, date, importance, dimensions, collection, numcollec, dewey, note,
      titreTraduit;
};

enum class EtatNotice {
  Lue,
  RepertoireInvalide,  // an entry not of digits, a field outside the record, no terminator
  TropEntrees,         // more than 200 directory entries
  TropAuteurs,         // more than 20 author fields
  TropMatieres,        // more than 50 subjects
};

// Fills `n` from one record's text (its terminator excluded). The leader is skipped.
EtatNotice AnalyserNoticeUnimarc(QByteArrayView texte, NoticeUnimarc& n);

// ISO 5426 bytes to Windows text: brackets and non-sorting marks dropped, the ligatures,
// the diacritics set on the next lower-case letter, then the code-page 850 letters turned
// into Windows ones; then cleaned as every imported text (core::TexteImporte: a NUL is a
// blank, the other control characters and the invisible characters go).
QString ConvertirIso5426(QByteArrayView texte);
// UTF-8 bytes to text, with the rules the ISO 5426 reading has beside its character set:
// brackets and the non-sorting marks (U+0098, U+009C, and U+0088, U+0089 as carried over
// from ISO 5426) dropped, and the text cleaned as the ISO 5426 one is. Accents written as
// combining marks are joined to their letters.
QString ConvertirUtf8Unimarc(QByteArrayView texte);
// True when `texte` is well-formed UTF-8 (no overlong form, no surrogate, nothing past
// U+10FFFF); `multiOctets` tells whether it holds a character of more than one byte.
bool Utf8Valide(QByteArrayView texte, bool& multiOctets);

// The document values of a record, as ConvertirUnimarcFiche maps them: the series in 59
// characters (30 + 29) and subject 1 in 70 (30 + 40); the book code of the edition;
// today as acquisition date; `Notes` blank.
ChampsEchange ConvertirUnimarcFiche(const NoticeUnimarc& n, bool francais, const QDateTime& aujourdhui);

enum class ArretUnimarc {
  Fin,                 // the end of the file (blanks and line ends after the last record)
  NonChiffre,          // a record text that does not start with a digit
  SansTerminateur,     // the end of the file inside a record
  Limite,              // a record past the directory, author or subject limits
  ErreurLecture,       // the file could not be read
  Refus,               // the caller refused a record
};

// A record passed over, the run going on to the next record terminator.
struct NoticeSautee {
  enum class Raison { RepertoireInvalide, TropLongue } raison;
  std::int64_t enregistrement;  // index from 0
  std::int64_t octet;           // first byte, counting from 1
  bool operator==(const NoticeSautee&) const = default;
};

struct BilanUnimarc {
  ArretUnimarc arret = ArretUnimarc::Fin;
  EtatNotice limite = EtatNotice::Lue;  // Limite: which one
  std::int64_t enregistrement = -1;     // the record (from 0) where the run stopped
  std::int64_t octet = 0;               // its first byte, counting from 1
  std::int64_t lus = 0;                 // records handed to the caller
  std::vector<NoticeSautee> sautes;
  QString erreur;
};

using ReceveurNotice =
    std::function<bool(std::int64_t enregistrement, std::int64_t octet, const NoticeUnimarc& notice)>;

// Reads the file in 100-byte blocks and hands each well-formed record to `recevoir`.
// CR, LF and blanks between records are skipped; the terminator is searched in the
// carried remainder as well as in new blocks. A record with a broken directory, or longer
// than the leader's five digits can announce, is skipped to its terminator.
BilanUnimarc LireFichierUnimarc(std::int64_t taille, const LecteurOctets& lire, const ReceveurNotice& recevoir);

}  // namespace exchange
