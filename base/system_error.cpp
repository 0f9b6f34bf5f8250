// Portuguese texts for the errors a user meets with files.
#include "base/system_error.h"

#include <cerrno>
#include <cstring>

// Maps an errno value to a fixed text and leaves other values to strerror, whose text is copied
// into the returned string.
std::string systemErrorText(int error) {
  switch (error) {
    case ENOSPC:
      return "não há espaço no disco";
    case EDQUOT:
      return "a cota de disco foi excedida";
    case EFBIG:
      return "o arquivo passou do tamanho permitido";
    case EIO:
      return "erro de entrada e saída no disco";
    case EACCES:
    case EPERM:
      return "sem permissão";
    case EROFS:
      return "o disco só permite leitura";
    // replaceFile creates its temporary file, so there ENOENT means a folder on the path is
    // missing.
    case ENOENT:
      return "a pasta não existe";
    case ENOTDIR:
      return "um nome do caminho não é uma pasta";
    case EISDIR:
      return "é uma pasta";
    case ENAMETOOLONG:
      return "nome longo demais";
    default:
      return strerror(error);
  }
}
