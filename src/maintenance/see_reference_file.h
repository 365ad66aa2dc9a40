#pragma once
// "SavRenv.dat", the work file that keeps the see-references while the author or subject
// tables are rebuilt: a 370-byte header, then one 370-byte record per accepted heading,
// record k at byte offset 370 × k. Windows-1252 bytes, blank-padded, no line ends.
//
// Header: bytes 1-5 and 6-10 the record count right-aligned in 5, bytes 11-15 a third
// number the rebuild leaves blank, blanks to 370. Record: the accepted heading on 70, then
// ten see-from lines of 30.
//
// The codec is pure (bytes to values, no database); the file itself is opened shared and
// every record read or write holds a POSIX byte-range lock on its bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/files/record_file.h"

namespace maintenance {

inline constexpr int kLongueurSauvRenvoi = 370;  // header and records alike
inline constexpr int kLongueurVedetteSauv = 70;
inline constexpr int kLongueurLigneSauv = 30;
inline constexpr int kNbLignesSauv = 10;
inline constexpr int kLongueurNombreSauv = 5;
// The most records the 5-character count can announce.
inline constexpr long long kMaxFichesSauv = 99999;

inline const char* const kNomSauvRenvois = "SavRenv.dat";

// One record: the accepted heading and its see-from lines (index 0 is line 1).
struct FicheSauvRenvoi {
  QString vedette;
  std::array<QString, kNbLignesSauv> lignes;
};

// The three numbers of the header, each the numeric value of its 5 characters (0 for blanks).
struct EnteteSauvRenvois {
  long long n1 = 0, n2 = 0, n3 = 0;
};

// The header announcing `nombre` records (0 gives "    0    0" and blanks).
QByteArray EncoderEnteteSauvRenvois(long long nombre);
// Reads the first 15 bytes of a header; missing bytes count as blanks.
EnteteSauvRenvois DecoderEnteteSauvRenvois(QByteArrayView octets);

// The heading padded or cut to 70 and each line to 30, as Windows-1252 (a character with
// no code becomes "?").
QByteArray EncoderFicheSauvRenvoi(const FicheSauvRenvoi& fiche);
// A record of 370 bytes; a shorter one is read as if blank-padded.
FicheSauvRenvoi DecoderFicheSauvRenvoi(QByteArrayView octets);

// Byte offset of record k (the header is record 0), in 64 bits for any k.
constexpr long long PositionFicheSauv(long long k) { return k * kLongueurSauvRenvoi; }

// The records a whole file gives: as many as the header announces, but never past the last
// whole record of the file; `manquantes` counts the announced records the file lacks.
struct LectureSauvRenvois {
  long long annoncees = 0;
  long long manquantes = 0;
  std::vector<FicheSauvRenvoi> fiches;
};
LectureSauvRenvois DecoderSauvRenvois(QByteArrayView fichier);

// The work file opened for shared binary access (created when missing, never truncated).
// Errors are run-time errors naming the file.
class FichierSauvRenvois {
 public:
  explicit FichierSauvRenvois(const QString& chemin);

  long long taille() const;
  // Whole records after the header.
  long long nombreFiches() const { return std::max<long long>(0, taille() / kLongueurSauvRenvoi - 1); }
  // Up to `n` bytes from `position`, under a lock of those bytes; shorter at the end.
  QByteArray lire(long long position, int n);
  // Writes all of `octets` at `position`, under a lock of those bytes.
  void ecrire(long long position, const QByteArray& octets);

 private:
  QString chemin_;
  platform::files::RecordFile f_;
};

}  // namespace maintenance
