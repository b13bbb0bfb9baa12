// Long work on the main thread is cut into tasks: between them the page
// paints and answers input.
export function yieldToPage(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}
