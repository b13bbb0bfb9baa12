export default function Home() {
  return (
    <main className="flex min-h-screen items-center justify-center">
      <h1 className="text-xl font-semibold">Quillmere</h1>
    </main>
  );
}
