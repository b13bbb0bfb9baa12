export class CancelError extends Error {
  override readonly name = "CancelError";

  constructor(message: string) {
    super(message);
  }

  get isCancelled(): boolean {
    return true;
  }
}

export type OnCancel = (handler: () => void) => void;

type Executor<T> = (
  resolve: (value: T | PromiseLike<T>) => void,
  reject: (reason?: unknown) => void,
  onCancel: OnCancel,
) => void;

/**
 * A promise of an answer that can be called off. Once it has resolved,
 * rejected or been cancelled, further resolve, reject and cancel calls do
 * nothing.
 */
export class CancelablePromise<T> implements PromiseLike<T> {
  readonly [Symbol.toStringTag] = "CancelablePromise";
  private settled = false;
  private cancelled = false;
  private readonly cancelHandlers: Array<() => void> = [];
  private readonly promise: Promise<T>;
  private rejectOuter!: (reason?: unknown) => void;

  constructor(executor: Executor<T>) {
    this.promise = new Promise<T>((resolve, reject) => {
      this.rejectOuter = reject;
      const onResolve = (value: T | PromiseLike<T>) => {
        if (this.settled) return;
        this.settled = true;
        resolve(value);
      };
      const onReject = (reason?: unknown) => {
        if (this.settled) return;
        this.settled = true;
        reject(reason);
      };
      const onCancel: OnCancel = (handler) => {
        if (this.settled) return;
        this.cancelHandlers.push(handler);
      };
      try {
        executor(onResolve, onReject, onCancel);
      } catch (error) {
        onReject(error);
      }
    });
  }

  get isCancelled(): boolean {
    return this.cancelled;
  }

  then<R1 = T, R2 = never>(
    onFulfilled?: ((value: T) => R1 | PromiseLike<R1>) | null,
    onRejected?: ((reason: unknown) => R2 | PromiseLike<R2>) | null,
  ): Promise<R1 | R2> {
    return this.promise.then(onFulfilled, onRejected);
  }

  catch<R = never>(onRejected?: ((reason: unknown) => R | PromiseLike<R>) | null): Promise<T | R> {
    return this.promise.catch(onRejected);
  }

  finally(onFinally?: (() => void) | null): Promise<T> {
    return this.promise.finally(onFinally);
  }

  cancel(): void {
    if (this.settled) return;
    this.settled = true;
    this.cancelled = true;
    for (const handler of this.cancelHandlers) {
      try {
        handler();
      } catch (error) {
        console.warn("Cancellation threw an error", error);
      }
    }
    this.cancelHandlers.length = 0;
    this.rejectOuter(new CancelError("Request aborted"));
  }
}
