import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { useFileDrop } from "./useFileDrop";

function Zone({ onFile }: { onFile: (file: File) => void }) {
  const { over, dropProps } = useFileDrop(onFile);
  return <div data-testid="zone" data-over={over || undefined} {...dropProps} />;
}

describe("a file drop zone", () => {
  it("shows a file dragged over it, forgets it when it leaves, and hands over the first file dropped", () => {
    const onFile = vi.fn();
    render(<Zone onFile={onFile} />);
    const zone = screen.getByTestId("zone");
    const first = new File(["a"], "first.csv");
    fireEvent.dragOver(zone);
    expect(zone.dataset.over).toBe("true");
    fireEvent.dragLeave(zone);
    expect(zone.dataset.over).toBeUndefined();
    fireEvent.dragOver(zone);
    fireEvent.drop(zone, { dataTransfer: { files: [first, new File(["b"], "second.csv")] } });
    expect(zone.dataset.over).toBeUndefined();
    expect(onFile).toHaveBeenCalledExactlyOnceWith(first);
  });

  it("ignores a drop that holds no file", () => {
    const onFile = vi.fn();
    render(<Zone onFile={onFile} />);
    fireEvent.drop(screen.getByTestId("zone"), { dataTransfer: { files: [] } });
    expect(onFile).not.toHaveBeenCalled();
  });
});
