import { useState, type DragEvent } from "react";

/**
 * A place a file may be dropped on: `over` while one is dragged above it, and the handlers to
 * spread on the element. The first dropped file goes to `onFile`.
 */
export function useFileDrop(onFile: (file: File) => void) {
  const [over, setOver] = useState(false);
  const dropProps = {
    onDragOver: (e: DragEvent) => {
      e.preventDefault();
      setOver(true);
    },
    onDragLeave: () => setOver(false),
    onDrop: (e: DragEvent) => {
      e.preventDefault();
      setOver(false);
      const file = e.dataTransfer.files?.[0];
      if (file) onFile(file);
    },
  };
  return { over, dropProps };
}
