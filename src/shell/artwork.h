#pragma once
// The fixed pictures of the main window and the About box, drawn rather than shipped.

#include <QPixmap>

namespace shell {

enum class Motif { Livre, Disque, Video, Logo };
QPixmap dessin(Motif m, int size);

}  // namespace shell
