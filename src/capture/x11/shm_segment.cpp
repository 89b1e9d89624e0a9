/*
 * Creates a private System V segment and maps it into this process. It then asks the X server to
 * attach it through the MIT-SHM extension and marks the id for removal. Each failure undoes the
 * steps already taken. The destructor detaches on the server side, flushes so that request is
 * sent, then unmaps locally, so the connection must outlive the segment.
 */
#include "capture/x11/shm_segment.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "capture/x11/xcb_handles.h"

namespace kavio::capture::x11 {

Result<std::unique_ptr<ShmSegment>> ShmSegment::create(xcb_connection_t* connection, std::size_t size) {
  const int shmId = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  if (shmId < 0) return fail(std::string("cannot create shared memory: ") + std::strerror(errno));
  void* memory = shmat(shmId, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    const int error = errno;
    shmctl(shmId, IPC_RMID, nullptr);
    return fail(std::string("cannot map shared memory: ") + std::strerror(error));
  }
  const xcb_shm_seg_t segment = xcb_generate_id(connection);
  // request_check waits for the server's reply, so the attach is known to have succeeded or failed
  // before the id is removed.
  XcbError attachError(xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, shmId, 0)));
  // The server holds its own attachment now (or never will): the id is no
  // longer needed, and removal takes effect when both sides detach.
  shmctl(shmId, IPC_RMID, nullptr);
  if (attachError || xcb_connection_has_error(connection)) {
    shmdt(memory);
    return fail("the X server cannot attach shared memory (a remote display?)");
  }
  return std::unique_ptr<ShmSegment>(new ShmSegment(connection, segment, static_cast<std::uint8_t*>(memory), size));
}

ShmSegment::~ShmSegment() {
  xcb_shm_detach(connection_, segment_);
  xcb_flush(connection_);
  shmdt(memory_);
}

}  // namespace kavio::capture::x11
