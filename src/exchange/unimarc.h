#pragma once
// The UNIMARC reader: ISO 2709 records cut out of a file read in 100-byte blocks, their
// directory and subfields, the fields kept, and their text read into Unicode: ISO 5426 or
// UTF-8, record by record. Pure: bytes in, field values out, no database.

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

// The character set a record's bytes are read in.
enum class JeuNotice {
  Iso5426,
  // Valid UTF-8, and either declared Unicode in field 100 or holding a multi-byte character
  // (ISO 5426 diacritics never are: a mark byte before a plain letter is no UTF-8 sequence).
  // A field cut inside a character by its length loses that character, never shows U+FFFD.
  Utf8,
  // Declared Unicode, but a kept value is no UTF-8: the system that wrote it mislabelled its
  // Windows-1252 text. Or declaring no set, and holding a byte ISO 5426 leaves unassigned (à,
  // ç, ä, and Windows-1252's ’ œ … of 0x80-0x9F are such bytes), or letters that read as ISO
  // 5426 make no sense where they read as Windows-1252 do: ISO 8859-1 or Windows-1252 text from
  // a system that did not say so. Each value is read as UTF-8 when it is valid, else as
  // Windows-1252.
  Windows1252,
};

// The fields one record keeps, raw (bytes of the record's character set).
struct NoticeUnimarc {
  JeuNotice jeu = JeuNotice::Iso5426;
  bool declareUnicode = false;  // field 100 says Unicode
  // Declaring no set, the record holds bytes ISO 5426 and Windows-1252 read as different
  // letters and none that only one of them has: `jeu` is the set its letters read best in.
  bool jeuSuppose = false;
  // Read as ISO 5426, the bytes of the record the set leaves unassigned: left out of the text.
  int octetsHorsIso5426 = 0;
  // The tags of the fields whose directory length stops short of their terminator: each was
  // read to its terminator (or to where the next field starts, or the record ends).
  std::vector<int> champsRepares;
  // No 200 $a, or one that reads as blanks only: the record would give a document no title
  // list or search shows.
  bool sansTitre = true;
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

// Fills `n` from one record's text (its terminator excluded). The leader is skipped. A field
// ends at its terminator: one whose directory length stops short of it is read to it.
EtatNotice AnalyserNoticeUnimarc(QByteArrayView texte, NoticeUnimarc& n);

// ISO 5426 bytes to text, as the standard defines the set: each non-spacing diacritic
// (0xC0-0xDF) goes on the letter right after it, capital or small, two marks on one letter
// both, composed where Unicode has the letter (NFC) and kept as a combining mark where it has
// not; a mark before no letter is dropped; the special letters and signs of 0xA1-0xFC are
// themselves. Brackets, the non-sorting marks (0x88, 0x89), the other C1 bytes and the codes
// the set leaves unused are dropped. Then cleaned as every imported text (core::TexteImporte).
QString ConvertirIso5426(QByteArrayView texte);
// UTF-8 bytes to text, with the rules the ISO 5426 reading has beside its character set:
// brackets and the non-sorting marks (U+0098, U+009C, and U+0088, U+0089 as carried over
// from ISO 5426) dropped, and the text cleaned as the ISO 5426 one is. Accents written as
// combining marks are joined to their letters. A character cut at either end of the bytes
// goes; bytes that are no UTF-8 at all are read as Windows-1252: never a U+FFFD of ours.
QString ConvertirUtf8Unimarc(QByteArrayView texte);
// Windows-1252 bytes of a record mislabelled as Unicode to text, with the same rules:
// brackets and the non-sorting marks 0x88, 0x89 dropped, the text cleaned.
QString ConvertirWindows1252Unimarc(QByteArrayView texte);
// One value of a record read in its character set, converted as above.
QString ConvertirValeurUnimarc(JeuNotice jeu, QByteArrayView texte);
// True when no ISO 5426 text holds `octet`: a code of the set's right half it leaves unassigned
// (0xB3-0xB5, the mark 0xDC, the gaps among the special letters of 0xE0-0xFF), or a byte of
// 0x80-0x9F other than the non-sorting marks 0x88, 0x89 (where Windows-1252 has ’ “ ” – … œ).
bool OctetHorsIso5426(unsigned char octet);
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
  enum class Raison { RepertoireInvalide, TropLongue, SansTitre } raison;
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
// A UTF-8 byte-order mark before the first record, and CR, LF and blanks between records,
// are skipped; the terminator is searched in the carried remainder as well as in new blocks.
// A record with a broken directory, longer than the leader's five digits can announce, or
// without a title, is skipped to its terminator.
BilanUnimarc LireFichierUnimarc(std::int64_t taille, const LecteurOctets& lire, const ReceveurNotice& recevoir);

}  // namespace exchange
